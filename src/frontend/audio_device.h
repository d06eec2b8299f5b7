#pragma once
// The SDL audio output: its callback pulls interleaved stereo floats from a
// mixer. With no device (a server without sound) the game runs silent.
#include <cstdint>

#include "frontend/audio_mixer.h"

namespace frontend {

class AudioDevice {
  public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device at the mixer's rate; false (logged as a warning) when there is none.
    bool Open();
    void Close();
    bool open() const { return device_ != 0; }

  private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    AudioMixer& mixer_;
    uint32_t device_ = 0;
    bool subsystem_ = false;
};

}  // namespace frontend
