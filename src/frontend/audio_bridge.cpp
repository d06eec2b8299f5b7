/*
 * Compares the engine's audio sources with the mixer's voices once per frame and starts, stops or
 * adjusts voices until they agree. Sync marks all entries unseen, lets SyncSource update the
 * entries of sources it finds, then silences and drops those still unmarked. Sound converts an
 * engine clip to mixer data once and reuses it while the clip lives.
 */
#include "frontend/audio_bridge.h"

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace frontend {

std::shared_ptr<const SoundData> AudioBridge::Sound(
    const std::shared_ptr<const engine::AudioClip>& clip) {
    auto it = sounds_.find(clip.get());
    // The key is a bare address, which a new clip may reuse after the old one is freed. The weak
    // pointer then no longer locks to the same clip, so stale samples are not returned.
    if (it != sounds_.end() && it->second.first.lock() == clip) return it->second.second;
    auto data = std::make_shared<SoundData>();
    data->sampleRate = clip->frequency();
    data->channels = clip->channels();
    data->samples = clip->data();
    sounds_[clip.get()] = {clip, data};
    return data;
}

void AudioBridge::SyncSource(engine::AudioSource& s, SourceVoices& v) {
    v.seen = true;
    const float volume = s.EffectiveVolume();
    const bool held = s.isPaused() || (engine::AudioListener::paused() && !s.ignoreListenerPause);

    // The source's own clip.
    const auto& clip = s.clip();
    // A paused source keeps its voice, held below, so that it can resume in place.
    const bool wanted = clip && (s.isPlaying() || s.isPaused());
    if (!wanted || clip.get() != v.clipOf) {
        if (v.clip) mixer_.Stop(v.clip);
        v.clip = 0;
        v.clipOf = nullptr;
    }
    if (wanted) {
        const double length = clip->length();
        bool restart = !v.clip;
        // A voice the mixer has finished is restarted only if the source still has more than the
        // allowed drift to play. For a 2 s clip, a source at 1.5 s restarts it, but one at 1.95 s
        // lets it end, which avoids a stutter at the tail.
        if (v.clip && !mixer_.IsPlaying(v.clip))
            restart = s.loop || s.time() < length - kMaxDriftSeconds;  // the mixer ran out early
        if (v.clip && !restart) {
            double drift = mixer_.Position(v.clip) - s.time();
            // Around the loop point the raw difference is nearly a whole clip. With a 4 s clip, a
            // voice at 0.02 and a source at 3.98 give -3.96, which the remainder turns into 0.04.
            if (s.loop && length > 0) drift = std::remainder(drift, length);
            restart = std::fabs(drift) > kMaxDriftSeconds;
        }
        if (restart) {
            if (v.clip) mixer_.Stop(v.clip);
            v.clip = mixer_.Play(Sound(clip), {volume, s.pitch(), s.loop, s.time()});
            v.clipOf = clip.get();
        }
        // Settings are sent every frame, also right after a restart, because Play takes no held
        // flag and a new voice would otherwise sound during a pause.
        mixer_.SetVolume(v.clip, volume);
        mixer_.SetPitch(v.clip, s.pitch());
        mixer_.SetLoop(v.clip, s.loop);
        mixer_.SetHeld(v.clip, held);
    }

    // One-shots: each engine one-shot keeps the voice of the same clip nearest its playhead.
    std::vector<std::pair<const engine::AudioClip*, AudioMixer::VoiceId>> kept;
    // A working copy from which matched voices are removed, so two one-shots of the same clip
    // cannot claim the same voice. What is left at the end has no one-shot any more and is
    // stopped.
    auto old = v.oneShots;
    for (const auto& shot : s.oneShots()) {
        auto best = old.end();
        // Starting at the limit means a voice further off than that is not matched, and the
        // one-shot gets a new voice at its own playhead.
        double bestDrift = kMaxDriftSeconds;
        for (auto it = old.begin(); it != old.end(); ++it) {
            if (it->first != shot.clip.get() || !mixer_.IsPlaying(it->second)) continue;
            double drift = std::fabs(mixer_.Position(it->second) - shot.time);
            if (drift <= bestDrift) bestDrift = drift, best = it;
        }
        AudioMixer::VoiceId id;
        if (best != old.end()) {
            id = best->second;
            old.erase(best);
        } else {
            id = mixer_.Play(Sound(shot.clip),
                             {volume * shot.volumeScale, s.pitch(), false, shot.time});
        }
        mixer_.SetVolume(id, volume * shot.volumeScale);
        mixer_.SetPitch(id, s.pitch());
        mixer_.SetHeld(id, held);
        kept.push_back({shot.clip.get(), id});
    }
    for (auto& [c, id] : old) mixer_.Stop(id);
    v.oneShots = std::move(kept);
}

void AudioBridge::Sync(engine::World& world) {
    for (auto& [id, v] : sources_) v.seen = false;
    for (engine::GameObject* root : world.roots())
        for (engine::AudioSource* s : root->GetComponentsInChildren<engine::AudioSource>())
            if (s->enabled() && !s->destroyRequested())
                SyncSource(*s, sources_[s->GetInstanceID()]);
    // Sources that are gone, disabled or inactive fall silent.
    for (auto it = sources_.begin(); it != sources_.end();) {
        // Erasing returns the next iterator, so only entries that stay are stepped over by hand.
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.clip) mixer_.Stop(it->second.clip);
        for (auto& [c, voice] : it->second.oneShots) mixer_.Stop(voice);
        it = sources_.erase(it);
    }
    // Dropping the cached copy does not cut off a voice, as the mixer shares ownership of the
    // samples it plays.
    for (auto it = sounds_.begin(); it != sounds_.end();)
        it = it->second.first.expired() ? sounds_.erase(it) : std::next(it);
}

// Counts the ids held here, which may include a voice the mixer has already finished.
int AudioBridge::voiceCount() const {
    int n = 0;
    for (const auto& [id, v] : sources_)
        n += (v.clip ? 1 : 0) + static_cast<int>(v.oneShots.size());
    return n;
}

}  // namespace frontend
