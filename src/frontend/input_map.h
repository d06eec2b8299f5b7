#pragma once
// Keyboard and game-controller input as data: a table maps named inputs
// ("key:Space", "button:a", "axis:righttrigger") to named actions ("NextGear").
// Whoever owns an action binds a handler to its name; the front end binds
// its own (DebugPanel, Screenshot), the application binds the game's.
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace frontend {

struct InputBinding {
    const char*
        input;  // "key:<SDL key name>", "button:<controller button>", "axis:<controller axis>"
    const char* action;
};

// The shipped table. Gear slots 1–8 and N, space for the next gear, arrows for
// gas and brake, A/W/S for the normal, water and ice wheels, X for nitro.
inline constexpr InputBinding kDefaultBindings[] = {
    {"key:1", "Gear1"},
    {"key:2", "Gear2"},
    {"key:3", "Gear3"},
    {"key:4", "Gear4"},
    {"key:5", "Gear5"},
    {"key:6", "Gear6"},
    {"key:7", "Gear7"},
    {"key:8", "Gear8"},
    {"key:N", "Neutral"},
    {"key:Space", "NextGear"},
    {"key:Up", "Gas"},
    {"key:Down", "Brake"},
    {"key:A", "WheelNormal"},
    {"key:W", "WheelWater"},
    {"key:S", "WheelIce"},
    {"key:X", "Nitro"},
    {"key:Escape", "Pause"},
    {"key:F1", "DebugPanel"},
    {"key:F2", "Telemetry"},
    {"key:F12", "Screenshot"},
    // The controller, mapped the same way.
    {"button:a", "NextGear"},
    {"button:x", "Neutral"},
    {"button:b", "Nitro"},
    {"button:start", "Pause"},
    {"button:back", "DebugPanel"},
    {"button:dpup", "Gas"},
    {"button:dpdown", "Brake"},
    {"button:dpleft", "WheelNormal"},
    {"button:y", "WheelWater"},
    {"button:dpright", "WheelIce"},
    {"axis:righttrigger", "Gas"},
    {"axis:lefttrigger", "Brake"},
};

class InputMap {
  public:
    using Handler = std::function<void(bool pressed)>;

    // Resolves the table's input names through SDL; an unknown name is logged and skipped.
    explicit InputMap(std::span<const InputBinding> bindings = kDefaultBindings);

    // One handler per action; binding again replaces it.
    void Bind(std::string_view action, Handler handler);
    void Unbind(std::string_view action);
    // Feeds one SDL event; true when it pressed or released an action.
    bool Handle(const SDL_Event& event);
    // Releases every held action (focus loss: keys let go elsewhere never arrive).
    void ReleaseAll();
    bool IsHeld(std::string_view action) const;
    // The actions an input names, for the debug panel and tests.
    std::vector<std::string> ActionsFor(std::string_view input);
    int bindingCount() const {
        return static_cast<int>(keys_.size() + buttons_.size() + axes_.size());
    }

  private:
    void Edge(const std::string& action, bool pressed);
    std::multimap<int, std::string>* TableFor(std::string_view input, int& code);

    std::multimap<int, std::string> keys_;     // SDL_Keycode → action
    std::multimap<int, std::string> buttons_;  // SDL_GameControllerButton → action
    std::multimap<int, std::string> axes_;     // SDL_GameControllerAxis → action
    std::map<int, bool> axisDown_;
    std::map<std::string, int, std::less<>> held_;  // action → inputs holding it
    std::map<std::string, Handler, std::less<>> handlers_;
};

}  // namespace frontend
