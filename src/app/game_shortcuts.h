#pragma once
// The keyboard and controller reach the game's controls the way a finger
// does: each game action of the input table taps, presses or releases the
// on-screen control bound to a handler, through the event system. So a key
// can do nothing a tap could not (a hidden or blocked control refuses it), and
// the controls need no second input path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/ui_event.h"

namespace engine {
class GameObject;
}

namespace frontend {
class InputMap;
}

namespace app {

struct ShortcutTarget {
    const char* handler;
    engine::HandlerArg arg;
};

struct Shortcut {
    const char* action;
    // Tried in order; the first with one active control wins (the gearbox
    // brake button stands in for the brake pedal on gearbox levels).
    std::vector<ShortcutTarget> targets;
    bool hold = false;  // press on key down, release on key up (pedals)
};

// The game's actions of the input table and the controls they work.
const std::vector<Shortcut>& GameShortcuts();

// The action "NextGear": the tiptronic up button when it is shown, else the
// gate slot after the one the knob stands on. `currentSlot` reports that
// slot's gear (nothing when no knob is shown).
void SetCurrentGearSlot(std::function<std::optional<int>()> currentSlot);

class ShortcutDriver {
  public:
    // Binds every game action of the table to `input`.
    void BindTo(frontend::InputMap& input);
    // One edge of an action, as the input map delivers it. False when no
    // control took it (nothing shown for it, or it was refused); the reason is
    // logged at Debug.
    bool Deliver(const Shortcut& shortcut, bool pressed);
    bool DeliverNextGear(bool pressed);

  private:
    std::vector<std::pair<std::string, engine::GameObject*>> held_;  // action → pressed control
};

}  // namespace app
