#pragma once
// Keeps a watch-an-ad control usable only while a rewarded ad is ready: a
// press with none would only be counted as a tap. The gate works through a
// CanvasGroup on the control's own object, so the screen's own locks on the
// control (Button::interactable) stand as they are. It looks every frame,
// and when the control is shown, so the control comes back as soon as an ad
// is ready.
#include <functional>

#include "engine/core/component.h"

namespace engine {
class CanvasGroup;
}

class RewardedAdGate : public engine::Behaviour {
  public:
    // Whether the control asks for an ad right now; a control that can also
    // pay with coins (an upgrade tile) is gated only while it asks for one.
    // Empty: it always asks.
    std::function<bool()> asksForAd;

    // The control may be pressed as far as ads go: it asks for none, or one is ready.
    bool Open() const;

  protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

  private:
    void Refresh();
    engine::CanvasGroup* group_ = nullptr;
};
