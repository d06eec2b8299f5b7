#pragma once
// The SDL audio output: its callback pulls interleaved stereo floats from a
// mixer. With no device (a server without sound) the game runs silent.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/audio_mixer.h"

namespace frontend {

// Whether the machine has an ALSA sound card: the kernel's card list names one.
bool HasAlsaCard(const std::filesystem::path& cardList = "/proc/asound/cards");
// The audio drivers to try, in SDL's order, as an SDL_AUDIODRIVER list.
// Without a card, ALSA (and sndio, which goes through it) would only print
// alsa-lib's own errors on stderr, which nothing can turn off without linking
// alsa-lib, so they are left out; "disk" and "dummy" are never sound.
std::string AudioDriverList(const std::vector<std::string>& sdlDrivers, bool alsaCard);

class AudioDevice {
  public:
    explicit AudioDevice(AudioMixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the default device at the mixer's rate; false when there is none,
    // said in one warning line. SDL_AUDIODRIVER, when set, picks the drivers.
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
