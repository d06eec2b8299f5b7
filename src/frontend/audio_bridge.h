#pragma once
// Keeps the mixer's voices in step with the engine's audio sources: each
// playing source clip and each one-shot is a voice with the source's volume
// (listener volume and mute included) and pitch, held while the source or the
// listener is paused. The engine keeps the playheads; a voice that drifts
// from its playhead (a seek, a long frame) is restarted at the playhead.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "frontend/audio_mixer.h"

namespace engine {
class AudioClip;
class AudioSource;
class World;
}  // namespace engine

namespace frontend {

class AudioBridge {
  public:
    // Drift (seconds) past which a voice is moved back to its source's playhead.
    static constexpr double kMaxDriftSeconds = 0.1;

    explicit AudioBridge(AudioMixer& mixer) : mixer_(mixer) {}
    // Called once a frame on the main thread, after the world's frame.
    void Sync(engine::World& world);
    int voiceCount() const;

  private:
    struct SourceVoices {
        AudioMixer::VoiceId clip = 0;
        const engine::AudioClip* clipOf = nullptr;
        std::vector<std::pair<const engine::AudioClip*, AudioMixer::VoiceId>> oneShots;
        bool seen = false;
    };
    std::shared_ptr<const SoundData> Sound(const std::shared_ptr<const engine::AudioClip>& clip);
    void SyncSource(engine::AudioSource& source, SourceVoices& voices);

    AudioMixer& mixer_;
    std::map<uint64_t, SourceVoices> sources_;  // by the source's instance id
    // Mixer copies of the engine's clips, dropped with the clip.
    std::map<const engine::AudioClip*,
             std::pair<std::weak_ptr<const engine::AudioClip>, std::shared_ptr<SoundData>>>
        sounds_;
};

}  // namespace frontend
