#pragma once
// The pedal hint of the level that first shows the pedals: level 2, or level 1
// in balance mode. Decided on the first frame.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}
class PedalInputPanel;

class tutorialaktive : public engine::Behaviour {
  public:
    engine::GameObject* gasbreaktutorial = nullptr;  // the pedal hint
    engine::GameObject* Image = nullptr;             // its dimmed background
    PedalInputPanel* padalinput = nullptr;

    // The hint belongs on this level.
    static bool HintLevel(int level, bool balanceMode);

  protected:
    void Start() override;
};
