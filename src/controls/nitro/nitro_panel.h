#pragma once
// The boost on the finish ramp after a won race: a short slow motion that
// eases back to normal time while a gauge drains, taps that fill the gauge and
// push the car, and a last kick when the slow motion ends. The race starts it
// as its NitroFinish. One per scene (`instance`).
#include "engine/core/component.h"
#include "race/screens/nitro_gauge.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class NitroPanel : public engine::Behaviour, public NitroFinish {
  public:
    static NitroPanel* instance;

    // ---- scene wiring ----
    engine::GameObject* boostScreen = nullptr;  // what Activater shows: tap area and gauge
    engine::Transform* nitroIbre = nullptr;     // the gauge's needle

    // ---- state ----
    float oran = 0.5f;     // the gauge, 0.06..0.81 while the slow motion runs
    float ilkOran = 0.5f;  // its value one step earlier (the needle moves by the midpoint)
    bool tabtab = false;   // the player has tapped
    float carpan = 0.0f;   // tap force factor: twice the gauge after the last tap

    // Shows or hides the boost screen.
    void Activater(bool status);
    // The slow motion after a win, with the boost screen shown.
    void NitroSlowMotion() override;
    // Slow motion over `duration` unscaled seconds, easing back to normal time.
    void SlowMotion(float duration);
    // The tap area: fills the gauge and arms the push.
    void NitroTapTapTap();

    // The value the slow motion's tween drives (the time scale follows it).
    float slowMotionValue() const { return slowMotion_; }

  protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void SlowMotionStep(float value);
    void SlowMotionEnded();
    void SetNeedle();

    float slowMotion_ = 1.0f;
    bool slowMotionRunning_ = false;
};
