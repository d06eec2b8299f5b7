/*
 * Turns SDL key, button and trigger events into presses and releases of named actions. The
 * constructor resolves each binding's input name to an SDL code in one of three tables; Handle
 * looks an event's code up there and passes every matching action to Edge. Edge counts the inputs
 * holding an action and calls its handler only when that count leaves or returns to zero. IsHeld
 * reads the same counts, and ReleaseAll forces them down.
 */
#include "frontend/input_map.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace frontend {

namespace {
// Trigger travel (of 32767) past which an axis counts as pressed, and back under which it is
// released.
constexpr int kAxisPress = 16000;
// The gap between the limits stops a trigger resting near one value from flickering: 16001
// presses, easing back to 12000 changes nothing, and 7999 releases.
constexpr int kAxisRelease = 8000;
}  // namespace

// Resolves "key:Space", "button:a" or "axis:righttrigger" to its table and SDL code.
std::multimap<int, std::string>* InputMap::TableFor(std::string_view input, int& code) {
    size_t colon = input.find(':');
    if (colon == std::string_view::npos) return nullptr;
    std::string_view kind = input.substr(0, colon);
    // Copied into a string because SDL needs a terminated name, which a string_view does not
    // promise.
    std::string name(input.substr(colon + 1));
    if (kind == "key") {
        code = SDL_GetKeyFromName(name.c_str());
        return code != SDLK_UNKNOWN ? &keys_ : nullptr;
    }
    if (kind == "button") {
        code = SDL_GameControllerGetButtonFromString(name.c_str());
        return code != SDL_CONTROLLER_BUTTON_INVALID ? &buttons_ : nullptr;
    }
    if (kind == "axis") {
        code = SDL_GameControllerGetAxisFromString(name.c_str());
        return code != SDL_CONTROLLER_AXIS_INVALID ? &axes_ : nullptr;
    }
    return nullptr;
}

// The tables are multimaps, so one input may drive several actions and several inputs one action.
InputMap::InputMap(std::span<const InputBinding> bindings) {
    for (const InputBinding& b : bindings) {
        int code = 0;
        if (auto* table = TableFor(b.input, code))
            table->emplace(code, b.action);
        else
            engine::Log::Error("INPUT", "binding '{}' -> '{}': unknown input name", b.input,
                               b.action);
    }
}

void InputMap::Bind(std::string_view action, Handler handler) {
    handlers_[std::string(action)] = std::move(handler);
}

// The held count is left alone, so an action still down stays held for IsHeld.
void InputMap::Unbind(std::string_view action) {
    auto it = handlers_.find(action);
    if (it != handlers_.end()) handlers_.erase(it);
}

void InputMap::Edge(const std::string& action, bool pressed) {
    int& count = held_[action];
    int before = count;
    // With Up and dpup both on Gas, the count goes 0, 1, 2, 1, 0 and the handler runs at the first
    // and last steps. A release with no press stays at 0 and fires nothing.
    count = pressed ? count + 1 : (count > 0 ? count - 1 : 0);
    // An action held by two inputs fires once: on the first press and the last release.
    if ((before == 0) == (count == 0)) return;
    auto it = handlers_.find(action);
    if (it != handlers_.end() && it->second) it->second(pressed);
}

bool InputMap::Handle(const SDL_Event& e) {
    bool any = false;
    auto fire = [&](const std::multimap<int, std::string>& table, int code, bool pressed) {
        auto [lo, hi] = table.equal_range(code);
        for (auto it = lo; it != hi; ++it) {
            Edge(it->second, pressed);
            any = true;
        }
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat counts as handled but must not reach Edge: the count would climb, and
            // the single key-up could not bring it back to zero.
            if (e.key.repeat) return keys_.count(e.key.keysym.sym) != 0;
            fire(keys_, e.key.keysym.sym, e.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            fire(buttons_, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // An axis seen for the first time starts as released. Motion that crosses neither
            // limit fires nothing, so Handle returns false for it.
            bool& down = axisDown_[e.caxis.axis];
            if (!down && e.caxis.value > kAxisPress) {
                down = true;
                fire(axes_, e.caxis.axis, true);
            } else if (down && e.caxis.value < kAxisRelease) {
                down = false;
                fire(axes_, e.caxis.axis, false);
            }
            break;
        }
        default:
            break;
    }
    return any;
}

void InputMap::ReleaseAll() {
    // Names are gathered first, so handlers do not run while held_ is being walked.
    std::vector<std::string> down;
    for (auto& [action, count] : held_)
        if (count > 0) down.push_back(action);
    for (const std::string& a : down) {
        // However many inputs hold the action, a count of 1 lets one Edge call reach zero and tell
        // the handler.
        held_[a] = 1;
        Edge(a, false);
    }
    // A trigger still past the press limit will press again at its next motion event.
    axisDown_.clear();
}

bool InputMap::IsHeld(std::string_view action) const {
    auto it = held_.find(action);
    return it != held_.end() && it->second > 0;
}

// An unknown input name gives an empty list, as does a known one with no binding.
std::vector<std::string> InputMap::ActionsFor(std::string_view input) {
    std::vector<std::string> out;
    int code = 0;
    if (auto* table = TableFor(input, code)) {
        auto [lo, hi] = table->equal_range(code);
        for (auto it = lo; it != hi; ++it) out.push_back(it->second);
    }
    return out;
}

}  // namespace frontend
