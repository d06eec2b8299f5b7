#pragma once
// The race screen's top bar: the level caption and the retry button. Its
// children are shown and hidden by index; the race shows child 1 (the
// caption with the retry button) at its start and hides it at the finish.
// One per scene (`instance`).
#include <string>

#include "engine/core/component.h"
#include "race/screens/race_widgets.h"

namespace engine {
class Text;
}

class UpperPanel : public engine::Behaviour, public UpperPanelView {
  public:
    static UpperPanel* instance;

    engine::Text* levelText = nullptr;

    // The caption of the race the scene holds: the drag race's level, the
    // bonus level's "BONU$ LEVEL n", "ON THE RUN" in the chase mode, else the level.
    static std::string Caption();

    // Child `childIndex` shown or hidden; INT_MIN, or an index the bar has no
    // child for, does nothing.
    void Activater(bool status, int childIndex) override;
    // The retry button: the level is given up and the scene reloads.
    void RetryButtonHandleEvent();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
