#pragma once
// Finding controls by the handler bound to them, the way automation names a
// target without depending on layout: {"handler":"ShiftSlot","arg":3}.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_event.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Selectable;

class HandlerTargets {
  public:
    struct Match {
        GameObject* object = nullptr;
        Selectable* control = nullptr;
        std::string event;     // "onClick", "onPointerDown", ...
        bool active = false;   // the object is active and the control enabled
        bool visible = false;  // and its canvases enabled and groups above alpha 0
    };

    // Every control under a root canvas with a listener named `handler` (and
    // carrying `arg`, when one is given), active or not, in hierarchy order.
    // A control bound through several of its events appears once.
    static std::vector<Match> FindAll(std::string_view handler,
                                      const std::optional<HandlerArg>& arg = std::nullopt);

    // The one active control bound to `handler`. Several active ones narrow to
    // the visible ones; more than one left is an error that lists them all,
    // none is an error that mentions inactive matches.
    static UiLookup Find(std::string_view handler,
                         const std::optional<HandlerArg>& arg = std::nullopt);
};

}  // namespace engine
