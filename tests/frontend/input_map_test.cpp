/*
 * Feeds hand-made SDL events straight into an InputMap and checks which actions they resolve to,
 * hold and release. No window, device or SDL event queue takes part, so the order of the Handle
 * calls is the whole input history. A Recorder, bound before the first event, turns the callbacks
 * into one list of strings, so a comparison catches missing, extra and misordered edges alike.
 */
#include "frontend/input_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

using frontend::InputBinding;
using frontend::InputMap;

namespace {

// Only the type, keycode and repeat flag are filled in. The scancode stays zero, so a lookup by
// scancode would not recognise these keys.
SDL_Event Key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Button(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(b);
    return e;
}

// The value is narrowed to SDL's signed 16 bits, so keep it within -32768 to 32767.
SDL_Event Axis(SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

// Records every edge of the actions it is bound to, as "Action+" / "Action-".
struct Recorder {
    std::vector<std::string> edges;
    void Bind(InputMap& m, const char* action) {
        // The callback holds this Recorder's address and the bare action pointer, so both must
        // stay valid while the map handles events; a string literal does.
        m.Bind(action, [this, action](bool pressed) {
            edges.push_back(std::string(action) + (pressed ? "+" : "-"));
        });
    }
};

}  // namespace

TEST(InputMapTest, ShippedTableResolvesEveryInput) {
    // The capture must exist before the map, since bad rows are reported during construction.
    engine::LogCapture log;
    InputMap m;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(m.bindingCount(), static_cast<int>(std::size(frontend::kDefaultBindings)));
    struct Row {
        const char* input;
        const char* action;
    } rows[] = {
        {"key:1", "Gear1"},           {"key:8", "Gear8"},      {"key:N", "Neutral"},
        {"key:Space", "NextGear"},    {"key:Up", "Gas"},       {"key:Down", "Brake"},
        {"key:X", "Nitro"},           {"key:Escape", "Pause"}, {"key:F1", "DebugPanel"},
        {"key:F12", "Screenshot"},    {"key:W", "WheelWater"}, {"button:a", "NextGear"},
        {"axis:righttrigger", "Gas"},
    };
    // Comparing with a one-element list also fails an input that is bound to a second action.
    for (const Row& r : rows)
        EXPECT_EQ(m.ActionsFor(r.input), std::vector<std::string>{r.action}) << r.input;
}

TEST(InputMapTest, KeysAndControllerDriveTheSameActionOnce) {
    InputMap m;
    Recorder rec;
    rec.Bind(m, "Gas");
    rec.Bind(m, "Gear3");
    EXPECT_TRUE(m.Handle(Key(SDLK_UP, true)));
    EXPECT_TRUE(m.IsHeld("Gas"));
    // The trigger joins the held key: no second press; released only when both let go.
    m.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000));
    m.Handle(Key(SDLK_UP, false));
    EXPECT_TRUE(m.IsHeld("Gas"));
    // Between the release and press thresholds nothing changes.
    m.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000));
    EXPECT_TRUE(m.IsHeld("Gas"));
    m.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_FALSE(m.IsHeld("Gas"));
    // Auto-repeat of a held key is not a new press.
    m.Handle(Key(SDLK_3, true));
    m.Handle(Key(SDLK_3, true, true));
    m.Handle(Key(SDLK_3, false));
    // Eight events were handled but only four are edges: the first press of Up, the trigger's
    // return to 0, and the first press and the release of 3.
    EXPECT_EQ(rec.edges, (std::vector<std::string>{"Gas+", "Gas-", "Gear3+", "Gear3-"}));
    // Unmapped input is not consumed.
    EXPECT_FALSE(m.Handle(Key(SDLK_q, true)));
}

TEST(InputMapTest, ReleaseAllLetsGoOfHeldActions) {
    InputMap m;
    Recorder rec;
    rec.Bind(m, "Brake");
    m.Handle(Key(SDLK_DOWN, true));
    m.Handle(Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
    m.ReleaseAll();
    EXPECT_FALSE(m.IsHeld("Brake"));
    EXPECT_EQ(rec.edges, (std::vector<std::string>{"Brake+", "Brake-"}));
}

TEST(InputMapTest, BadTableRowsAreReportedAndSkipped) {
    // The good row comes last, so a map that stopped at the first bad row would end with no
    // bindings instead of one.
    const InputBinding table[] = {
        {"key:NoSuchKey", "A"}, {"button:nope", "B"}, {"mouse:left", "C"}, {"key:X", "Nitro"}};
    engine::LogCapture log;
    InputMap m(table);
    EXPECT_EQ(m.bindingCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "key:NoSuchKey"));
}
