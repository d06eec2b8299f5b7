/*
 * Creates clips either from finished samples or from a function that makes them on first read.
 * Both factories check the format before calling the private constructor, which divides by the
 * channel count and so needs it above 0. Name, rate and length can be read without making samples;
 * data() alone runs the function.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

namespace engine {

// Members initialise in the order the class declares them, so frames_ reads data.size() before
// data_ takes the vector over.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> data,
                     bool loopable)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(channels),
      frames_(static_cast<int>(data.size() / static_cast<size_t>(channels))),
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

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int frequency, int channels,
                                                     int frames, bool loopable,
                                                     std::function<std::vector<float>()> make) {
    if (frequency <= 0 || channels <= 0 || frames < 0 || !make) {
        Log::Error("AUDIO",
                   "clip '{}': sample rate {} Hz, {} channels and {} frames; the rate and the "
                   "channels must be above 0, the frames at least 0, and it needs its samples",
                   name, frequency, channels, frames);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), frequency, channels, {}, loopable));
    // The constructor counted 0 frames from the empty vector, so the promised length is set here.
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::data() const {
    if (make_) {
        data_ = make_();
        // An empty function marks the samples as made, so later reads skip this block.
        make_ = nullptr;
        // With 2 channels and 100 frames, 200 samples are wanted: 180 gain 20 zeros, 210 lose
        // their last 10.
        const size_t wanted = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
        if (data_.size() != wanted) {
            Log::Error("AUDIO", "clip '{}': made {} samples where its length holds {}", name_,
                       data_.size(), wanted);
            data_.resize(wanted, 0.0f);
        }
    }
    return data_;
}

}  // namespace engine
