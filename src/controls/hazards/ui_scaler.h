#pragma once
// Picks the main canvas's reference resolution by the screen's shape when the
// canvas wakes, so tablets and tall phones see the layout at a size made for
// them. One per scene (`instance`); the shop and garage screens switch its
// canvas off and on.
#include "engine/core/component.h"
#include "engine/math/vector2.h"

namespace engine {
class CanvasScaler;
}

class UIScaler : public engine::Behaviour {
  public:
    static UIScaler* instance;

    engine::CanvasScaler* canvasScaler = nullptr;  // its object's own when unset

    // By aspect a = height / width: (2048, 2732) below 1.35, (1920, 3072) below
    // 1.62, (1404, 2496) below 1.8, (1242, 2688) below 2.2, else `sceneValue`.
    // A screen with no pixels keeps `sceneValue`.
    static engine::Vector2 ReferenceResolutionFor(int widthPixels, int heightPixels,
                                                  engine::Vector2 sceneValue);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
