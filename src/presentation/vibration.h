#pragma once
// The three haptic patterns. Each acts only while the profile's vibration
// setting is 1; off a phone the device only records the call.
#include "race/screens/sound_player.h"

class Vibration final : public Haptics {
  public:
    static void VibratePop();   // one 50 ms pulse
    static void VibratePeek();  // one 100 ms pulse
    static void VibrateNope();  // wait 0, 50 ms on, wait 50, 50 ms on

    // The race's pulses of a given length.
    void Vibrate(int milliseconds) override;
    static Vibration& Get();
};
