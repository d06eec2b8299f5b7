#pragma once
// Picks the main canvas's reference resolution by the screen's shape when the
// canvas wakes (canvas_reference::ForScreen). One per scene (`instance`); the
// shop and garage screens switch its canvas off and on.
#include "engine/core/component.h"

namespace engine {
class CanvasScaler;
}

class UIScaler : public engine::Behaviour {
  public:
    static UIScaler* instance;

    engine::CanvasScaler* canvasScaler = nullptr;  // its object's own when unset

  protected:
    void Awake() override;
    void OnDestroy() override;
};
