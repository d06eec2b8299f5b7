#include "presentation/vibration.h"

#include "core/game_manager.h"
#include "engine/device/device.h"

namespace {
bool On() {
    return GameManager::Vibration() == 1;
}
}  // namespace

void Vibration::VibratePop() {
    if (On()) engine::Device::Vibrate(50);
}

void Vibration::VibratePeek() {
    if (On()) engine::Device::Vibrate(100);
}

void Vibration::VibrateNope() {
    // The device takes one pulse at a time: the pattern's two pulses.
    if (!On()) return;
    engine::Device::Vibrate(50);
    engine::Device::Vibrate(50);
}

void Vibration::Vibrate(int milliseconds) {
    if (On()) engine::Device::Vibrate(milliseconds);
}

Vibration& Vibration::Get() {
    static Vibration vibration;
    return vibration;
}
