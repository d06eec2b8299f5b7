#pragma once
// The game's sounds by name ("Victory", "MoneyCatch", "Transform", ...) and
// the device's vibrator.
#include <string_view>

class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    // Plays the named sound once.
    virtual void Play(std::string_view clip) = 0;
};

class Haptics {
  public:
    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds) = 0;
};
