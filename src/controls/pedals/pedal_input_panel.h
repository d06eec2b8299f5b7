#pragma once
// The two on-screen pedals of the levels the car shifts by itself: holding gas
// drives, holding brake slows the car (the drive model reads `gas` and `brake`
// every physics step through Vehicle::pedalGasHeld / pedalBrakeHeld, which this
// panel keeps equal to them). On level 1 the first gas press starts the race.
// In balance mode the pedals also pitch the car while it is in the air.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "race/screens/race_panel.h"

namespace engine {
class GameObject;
class Image;
class Material;
}  // namespace engine

class PedalInputPanel : public engine::Behaviour, public RacePanel {
  public:
    static PedalInputPanel* instance;

    // Pitch rate of the balance mode and of tumble / untumble, degrees per second.
    static constexpr float kPitchDegreesPerSecond = 160.0f;
    static constexpr float kPressedOpacity = 0.64f;
    static inline const engine::Vector3 kPressedScale{3.6f, 3.6f, 5.0f};
    static inline const engine::Vector3 kReleasedScale{5.0f, 5.0f, 5.0f};

    // ---- scene wiring ----
    engine::GameObject* gaspedal = nullptr;
    engine::GameObject* breakpedal = nullptr;
    engine::GameObject* gasbreaktutorial = nullptr;  // the pedal hint
    engine::GameObject* background = nullptr;        // its dimmed background
    engine::Image* gascolor = nullptr;
    engine::Image* brakecolor = nullptr;
    std::shared_ptr<engine::Material> lamb;  // the player car's brake lamps
    // Shown with the pedals (Activator); null when the scene puts the pedals at its root.
    engine::GameObject* pedalsRoot = nullptr;

    // ---- state ----
    bool gas = false;                       // the gas pedal is held
    bool brake = false;                     // the brake pedal is held
    bool tumble = false, untumble = false;  // pitch the car every physics step while set

    // Shows or hides the pedals (level start, finish); hiding also hides the hint.
    void Activator(bool status);
    void Activater(bool status) override { Activator(status); }
    void GasButtonDown();
    void GasButtonUp();
    void BrakeButtonDown();
    void BrakeButtonUp();

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void SetGas(bool held);
    void SetBrake(bool held);
    // The brake lamps of the player's car, looked up once the car exists.
    engine::Material* Lamps();
    void Pitch(float degrees);
};
