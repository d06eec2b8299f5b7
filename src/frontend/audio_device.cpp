#include "frontend/audio_device.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace frontend {

bool AudioDevice::Open() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning("FRONTEND", "no audio: {}", SDL_GetError());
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
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        engine::Log::Warning("FRONTEND", "no audio device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    engine::Log::Info("FRONTEND", "audio on '{}' at {} Hz", SDL_GetCurrentAudioDriver(), have.freq);
    return true;
}

void AudioDevice::Close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    int frames = bytes / static_cast<int>(sizeof(float) * AudioMixer::kChannels);
    d->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace frontend
