#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data,
                     bool loopable)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      data_(std::move(data)),
      loopable_(loopable) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> data, bool loopable) {
    if (frequency <= 0 || channels <= 0) {
        Log::Error("AUDIO", "clip '{}': sample rate {} Hz and {} channels; both must be above 0",
                   name, frequency, channels);
        return nullptr;
    }
    if (data.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AUDIO", "clip '{}': {} samples is not a whole number of {}-channel frames",
                   name, data.size(), channels);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), frequency, channels, std::move(data), loopable));
}

}  // namespace engine
