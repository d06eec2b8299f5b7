#pragma once
// What a pedal level shows in place of the rev counter: the speed, the gear
// the automatic gearbox is in and the engine speed as a bar, between the two
// pedals; and a plate behind each pedal while it is held, so a held pedal
// reads as pressed (the pedal itself turns translucent when pressed).
#include "engine/core/component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class PedalInputPanel;

class PedalDashboard : public engine::Behaviour {
  public:
    // ---- scene wiring ----
    PedalInputPanel* pedals = nullptr;
    engine::Text* speedText = nullptr;  // whole km/h
    engine::Text* gearText = nullptr;   // "N", "1" ...
    engine::Image* revBar = nullptr;    // filled to the engine-speed fraction
    engine::GameObject* gasHeld = nullptr;
    engine::GameObject* brakeHeld = nullptr;

    // The gear as the dashboard writes it: "N" for neutral.
    static const char* GearLabel(int gear);

  protected:
    // After every Update, so the numbers are this frame's.
    void LateUpdate() override;
};
