#pragma once
// Mixes playing sounds into an interleaved stereo float buffer. The game
// thread starts, stops and adjusts voices; the audio device's thread calls
// Mix. Needs no device, so tests can listen to the buffer.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace frontend {

// Samples of one sound at its own rate, in [-1, 1], channels interleaved
// (mono plays on both sides; of more than two channels the first two play).
struct SoundData {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
    }
    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0;
    }
};

struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 plays an octave up in half the time (clamped to 0..8)
    bool loop = false;
    double startSeconds = 0.0;
};

class AudioMixer {
  public:
    using VoiceId = uint32_t;  // 0 is never a voice
    static constexpr int kChannels = 2;

    explicit AudioMixer(int outputRate = 48000);

    // Starts a voice; returns 0 (and plays nothing) for an empty sound.
    VoiceId Play(std::shared_ptr<const SoundData> sound, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void StopAll();
    // Changes of a stopped or finished voice are ignored.
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    void SetLoop(VoiceId voice, bool loop);
    // A held voice is silent and keeps its place until released.
    void SetHeld(VoiceId voice, bool held);
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the voice's sound; 0 once it is gone.
    double Position(VoiceId voice) const;

    // The listener: a paused mixer outputs silence and holds every voice where it is.
    void SetPaused(bool paused);
    bool paused() const;
    void SetMasterVolume(float volume);

    // Writes `frames` stereo frames (2 × frames floats), replacing what was there.
    void Mix(float* out, int frames);

    int outputRate() const { return outputRate_; }
    int voiceCount() const;

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const SoundData> sound;
        double position;  // in source frames
        float volume, pitch;
        bool loop;
        bool held = false;
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
    float master_ = 1.0f;
};

}  // namespace frontend
