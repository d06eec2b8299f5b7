/*
 * Keeps a list of voices and sums them into a stereo buffer, resampling each from its own rate to
 * the output rate. Play adds a voice and returns an id, through which the other calls adjust it
 * until it is stopped or Mix removes it at its end. One mutex guards the voices, the pause flag
 * and the master volume, since Mix may run on another thread than the rest.
 */
#include "frontend/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {
// A pitch of 0 is allowed and freezes the voice in place; NaN and infinity fall back to normal
// speed.
float ClampPitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.0f, 8.0f) : 1.0f;
}
// Here a non-finite value becomes silence, so it cannot spread through the sum to the other
// voices.
float ClampVolume(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

// The caller must hold the mutex, and the pointer is good only until it is released, since adding
// or erasing voices moves them.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const SoundData> sound,
                                     const VoiceSettings& s) {
    // Rejecting these here lets Mix and Position use the frame count and sample rate as divisors
    // without checking.
    if (!sound || sound->frames() == 0 || sound->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    double start = std::max(0.0, s.startSeconds) * sound->sampleRate;
    const double length = static_cast<double>(sound->frames());
    // Starting a looping 1 s sound at 2.5 s begins at 0.5 s. Without looping the voice starts at
    // its end, gets an id all the same and is removed by the next mix that is not paused.
    if (start >= length) start = s.loop ? std::fmod(start, length) : length;
    VoiceId id = nextId_++;
    // When the counter wraps, 0 is skipped because it means no voice.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back(
        {id, std::move(sound), start, ClampVolume(s.volume), ClampPitch(s.pitch), s.loop});
    return id;
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; }),
        voices_.end());
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->volume = ClampVolume(volume);
}

void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->pitch = ClampPitch(pitch);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->loop = loop;
}

void AudioMixer::SetHeld(VoiceId id, bool held) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->held = held;
}

bool AudioMixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

// The position is kept in source frames, so dividing by the sound's own rate gives seconds
// whatever the pitch.
double AudioMixer::Position(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    return v ? v->position / v->sound->sampleRate : 0.0;
}

void AudioMixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = ClampVolume(volume);
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
    // Cleared before the early return below, so a paused mixer delivers silence and not old buffer
    // contents.
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    if (paused_ || frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.held) continue;
        const float* s = v.sound->samples.data();
        const size_t n = v.sound->frames();
        const size_t ch = static_cast<size_t>(v.sound->channels);
        // A mono sound reads channel 0 for both sides.
        const size_t right = ch > 1 ? 1 : 0;
        const double length = static_cast<double>(n);
        // Resampling by linear interpolation: pitch scales the step through the source.
        const double step = static_cast<double>(v.pitch) * v.sound->sampleRate / outputRate_;
        const float gain = v.volume * master_;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= length) {
                if (!v.loop) break;
                // The modulo keeps the fraction past the end, so loops stay in time, and it copes
                // with a step longer than the whole sound.
                v.position = std::fmod(v.position, length);
            }
            size_t i = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            // The last frame blends into the first when looping, which avoids a click at the seam;
            // otherwise it blends with itself.
            size_t j = i + 1 < n ? i + 1 : (v.loop ? 0 : i);
            const float* a = s + i * ch;
            const float* b = s + j * ch;
            out[f * 2] += (a[0] + (b[0] - a[0]) * frac) * gain;
            out[f * 2 + 1] += (a[right] + (b[right] - a[right]) * frac) * gain;
            // At pitch 1 a 44100 Hz sound in a 48000 Hz output advances 0.91875 source frames per
            // output frame.
            v.position += step;
        }
    }
    // Finished voices are removed after the loop, as erasing inside it would invalidate the
    // iteration. Their ids then read as not playing.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return !v.loop &&
                                            v.position >= static_cast<double>(v.sound->frames());
                                 }),
                  voices_.end());
    // Limits the sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
    for (int k = 0; k < frames * kChannels; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace frontend
