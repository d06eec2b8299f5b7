#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound as float samples in -1..1, channels interleaved. Clips are shared
// (loaded once by resource path, played by any number of sources) and never
// change after creation.
class AudioClip {
  public:
    // Null, with an error line naming the clip, when the format is impossible
    // (no channels, no sample rate, a sample count that is not a whole number of frames).
    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<float> data, bool loopable = false);
    // A clip whose samples are made by `make` on the first read of data():
    // a run without sound (headless) never pays for them. Its length is
    // `frames` from the start; samples that `make` returns beyond or short of
    // that are cut or padded with silence, with an error line naming the clip.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int frequency, int channels,
                                                     int frames, bool loopable,
                                                     std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }  // frames per second
    int channels() const { return channels_; }
    // Frames (samples per channel).
    int samples() const { return frames_; }
    // Seconds.
    double length() const { return static_cast<double>(samples()) / frequency_; }
    // Interleaved samples, samples() × channels() of them.
    const std::vector<float>& data() const;
    // Made to be looped seamlessly (an engine drone, not a one-off chime).
    bool loopable() const { return loopable_; }

  private:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> data,
              bool loopable);
    std::string name_;
    int frequency_;
    int channels_;
    int frames_;
    mutable std::vector<float> data_;
    mutable std::function<std::vector<float>()> make_;  // set until data() first runs it
    bool loopable_;
};

}  // namespace engine
