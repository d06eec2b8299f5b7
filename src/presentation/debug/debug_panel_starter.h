#pragma once
// Switches the debug panel on, in a development build (the remote
// `isEditorBuild` or `--dev`) with the remote `level_editor` on. The panel
// hands out no-ads and every car, so a released build never shows it.
#include "engine/core/component.h"

class DebugPanelStarter : public engine::Behaviour {
  public:
    // Whether this run may show the panel.
    static bool Allowed();

  protected:
    void Awake() override;
};
