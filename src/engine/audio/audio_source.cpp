/*
 * Keeps the playheads of a source's own clip and its one-shots as times in seconds. Enabling may
 * start the clip, Update passes the unscaled frame time to Advance, and disabling stops
 * everything. A paused clip keeps playing_ set beside paused_, which is how Play tells a resume
 * from a fresh start.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    playing_ = paused_ = false;
    time_ = 0.0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 3.0f);
}

void AudioSource::Play() {
    if (paused_) {
        paused_ = false;
        // If the pause held only one-shots, playing_ is false and the clip starts from 0 below.
        if (playing_) return;  // resumed where it was
    }
    if (!clip_) return;  // nothing to play is a quiet state, as for a car without an engine sound
    playing_ = true;
    time_ = 0.0;
}

void AudioSource::Stop() {
    playing_ = paused_ = false;
    time_ = 0.0;
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::Error("AUDIO", "PlayOneShot on '{}' without a clip", gameObject()->name);
        return;
    }
    oneShots_.push_back({std::move(clip), std::max(0.0f, volumeScale), 0.0});
}

void AudioSource::SetTime(double seconds) {
    time_ = clip_ ? std::clamp(seconds, 0.0, clip_->length()) : 0.0;
}

long long AudioSource::timeSamples() const {
    return clip_ ? static_cast<long long>(std::floor(time_ * clip_->frequency())) : 0;
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : volume_ * AudioListener::volume();
}

void AudioSource::Advance(double seconds) {
    // Either pause holds the one-shots too, since this returns before any playhead moves.
    if (paused_ || seconds <= 0.0 || (AudioListener::paused() && !ignoreListenerPause)) return;
    double step = seconds * pitch_;
    if (playing_) {
        double length = clip_ ? clip_->length() : 0.0;
        time_ += step;
        // A missing or empty clip ends at once, which also keeps a zero length out of the fmod
        // below.
        if (length <= 0.0) {
            playing_ = false;
            time_ = 0.0;
        } else if (time_ >= length) {
            if (loop) {
                // Carries the overshoot into the next pass: a 2 s clip reaching 2.1 s goes on from
                // 0.1 s, and a step longer than the clip still lands inside it.
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.0;
            }
        }
    }
    // One-shots share the source's pitch but ignore its loop flag; at pitch 0 the step is 0 and
    // they stay in the list.
    for (OneShot& s : oneShots_) s.time += step;
    std::erase_if(oneShots_, [](const OneShot& s) { return s.time >= s.clip->length(); });
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

// The frame time in double precision: a float step drifts by samples over a long session.
void AudioSource::Update() {
    Advance(World::instance().time().unscaledDeltaTime);
}

}  // namespace engine
