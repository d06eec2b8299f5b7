/*
 * Chooses an SDL audio driver, opens the default output and feeds it from the mixer. Open tries
 * drivers, starts the subsystem, opens the device and then unpauses it; a failure at any stage
 * logs one warning and returns false. From the unpause on, SDL calls Callback on its own thread,
 * so the mixer must outlive the open device.
 */
#include "frontend/audio_device.h"

#include <SDL.h>

#include <cctype>
#include <fstream>

#include "engine/core/log.h"

namespace frontend {

// A file that cannot be opened yields no lines and so counts as no card.
bool HasAlsaCard(const std::filesystem::path& cardList) {
    std::ifstream cards(cardList);
    std::string line;
    // One line per card starts with its number; without cards the file says "--- no soundcards
    // ---".
    while (std::getline(cards, line)) {
        size_t i = line.find_first_not_of(' ');
        // The cast matters because isdigit is undefined for negative char values.
        if (i != std::string::npos && std::isdigit(static_cast<unsigned char>(line[i])))
            return true;
    }
    return false;
}

// Given pulseaudio, alsa and disk without a card, the result is "pulseaudio"; with a card it is
// "pulseaudio,alsa".
std::string AudioDriverList(const std::vector<std::string>& sdlDrivers, bool alsaCard) {
    std::string list;
    for (const std::string& d : sdlDrivers) {
        if (d == "disk" || d == "dummy") continue;
        if (!alsaCard && (d == "alsa" || d == "sndio")) continue;
        list += (list.empty() ? "" : ",") + d;
    }
    return list;
}

namespace {
void NoSound(const std::string& reason) {
    engine::Log::Warning("FRONTEND", "no sound device ({}); the game plays without sound", reason);
}
}  // namespace

bool AudioDevice::Open() {
    if (device_) return true;
    // A driver set in the environment bypasses the filtering and the card check.
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    std::string tried = chosen ? chosen : "";
    if (!chosen) {
        std::vector<std::string> drivers;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
            drivers.emplace_back(SDL_GetAudioDriver(i));
        tried = AudioDriverList(drivers, HasAlsaCard());
        if (tried.empty()) {
            NoSound("no sound card, and no sound server driver in SDL");
            return false;
        }
        // The hint has to be in place before the audio subsystem starts, as that is when SDL picks
        // its driver.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, tried.c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        NoSound("tried " + tried + ": " + SDL_GetError());
        return false;
    }
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = mixer_.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = 1024;  // about 21 ms at 48 kHz
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    // The final 0 allows no changes to the requested format, so SDL converts where the hardware
    // differs and Callback can count on stereo floats at the mixer's rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        NoSound(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    // SDL opens devices paused; the callback begins pulling sound only now.
    SDL_PauseAudioDevice(device_, 0);
    engine::Log::Info("FRONTEND", "audio on '{}' at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
    return true;
}

void AudioDevice::Close() {
    // The device goes first, which ends the callbacks before the subsystem is shut down. Both
    // members are reset, so a second call does nothing.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    // A stereo float frame takes 8 bytes, so an 8192 byte buffer asks for 1024 frames.
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    d->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace frontend
