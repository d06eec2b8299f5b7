#pragma once
// Places the brake button's hint on the first frame: at this object's own
// position when the button is off, beside the moved gearbox when it is on.
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {
class GameObject;
}

class braktutorial : public engine::Behaviour {
  public:
    // The hint's place when the button is on, from the top centre of the race canvas.
    static inline const engine::Vector2 kHintSpot{122.0f, -833.2f};

    engine::GameObject* Tutorial = nullptr;  // the hint
    bool gearBreakSystemActive = false;  // remote `gearBreakSystemActive`, copied on initialisation

  protected:
    void Awake() override;
    void Start() override;
};
