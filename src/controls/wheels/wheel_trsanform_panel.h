#pragma once
// The wheel selector's panel: shows or hides the selector variant of the
// level (level 1, level 2, every other level) at the start and the finish,
// and holds the gas on for the drive model from the moment the start screen
// is gone. One per scene (`instance`); it sets the race's wheel-panel hook.
#include <array>

#include "engine/core/component.h"
#include "race/screens/race_panel.h"

namespace engine {
class GameObject;
}

class wheelTrsanformPanel : public engine::Behaviour, public RacePanel {
  public:
    static wheelTrsanformPanel* instance;

    engine::GameObject* PlayPanel = nullptr;  // the start screen
    // The three selector variants: level 1, level 2, all other levels (scene data).
    std::array<engine::GameObject*, 3> variants{};
    bool gas = false;  // the automatic gas the drive model reads
    bool level1 = false;
    bool level2 = false;

    // Shows or hides the selector variant of the current level only.
    void Activator(bool status);
    void Activater(bool status) override { Activator(status); }

  protected:
    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};
