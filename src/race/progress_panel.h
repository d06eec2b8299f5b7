#pragma once
// The in-race progress panel: the player's bar and the rivals' bars.
#include "engine/core/component.h"

class ProgressPanel : public engine::Behaviour {
  public:
    static ProgressPanel* instance;

    // Shows or hides every child of the panel.
    void Activater(bool status);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
