#include "app/game_shortcuts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/ui_fixture.h"
#include "frontend/input_map.h"

using engine::test::UiFixture;

namespace {

SDL_Event Key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = k;
    return e;
}

// A gate of three slots, a gas pedal, and the gearbox brake button standing
// in for the brake pedal, each logging what reached it.
class GameShortcutsTest : public UiFixture {
  protected:
    std::vector<std::string> log;
    frontend::InputMap input;
    app::ShortcutDriver driver;
    engine::GameObject* gate = Panel("Gate", root(), {300, 300}, {400, 200})->gameObject();

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            engine::Button* slot = MakeButton(("Slot" + std::to_string(i)).c_str(), gate,
                                              {60.0f + 130 * i, 100}, {100, 100});
            slot->onPointerDown.AddListener(
                "ShiftSlot", [this, i] { log.push_back("slot " + std::to_string(i)); }, i);
        }
        engine::Button* gas = MakeButton("Gas", root(), {900, 300}, {150, 250});
        gas->onPointerDown.AddListener("PedalInputPanel.GasButtonDown",
                                       [this] { log.push_back("gas down"); });
        gas->onPointerUp.AddListener("PedalInputPanel.GasButtonUp",
                                     [this] { log.push_back("gas up"); });
        engine::Button* brake = MakeButton("Brake", root(), {700, 300}, {150, 250});
        brake->onPointerDown.AddListener("tryBreak.BrakeButtonDown",
                                         [this] { log.push_back("brake down"); });
        brake->onPointerUp.AddListener("tryBreak.BrakeButtonUp",
                                       [this] { log.push_back("brake up"); });
        driver.BindTo(input);
    }
    void TearDown() override { app::SetCurrentGearSlot(nullptr); }
    void Press(SDL_Keycode k) { input.Handle(Key(k, true)); }
    void Release(SDL_Keycode k) { input.Handle(Key(k, false)); }
    void Stroke(SDL_Keycode k) {
        Press(k);
        Release(k);
    }
};

TEST_F(GameShortcutsTest, KeysReachTheControlsTheirTapsReach) {
    Stroke(SDLK_2);
    Stroke(SDLK_n);  // neutral
    Press(SDLK_UP);
    Release(SDLK_UP);
    Press(SDLK_DOWN);  // no brake pedal shown: the gearbox brake button takes it
    Release(SDLK_DOWN);
    EXPECT_EQ(log, (std::vector<std::string>{"slot 2", "slot 0", "gas down", "gas up", "brake down",
                                             "brake up"}));
}

TEST_F(GameShortcutsTest, AHiddenControlRefusesItsKey) {
    gate->SetActive(false);
    Press(SDLK_1);
    EXPECT_TRUE(log.empty());
    // A gear with no slot in the gate is refused the same way.
    gate->SetActive(true);
    Press(SDLK_7);
    EXPECT_TRUE(log.empty());
}

TEST_F(GameShortcutsTest, NextGearFollowsTheKnob) {
    Stroke(SDLK_SPACE);  // no knob reported
    EXPECT_TRUE(log.empty());
    int current = 0;
    app::SetCurrentGearSlot([&current]() -> std::optional<int> { return current; });
    Stroke(SDLK_SPACE);
    current = 1;
    Stroke(SDLK_SPACE);
    current = 2;  // the top slot: nothing above it
    Stroke(SDLK_SPACE);
    EXPECT_EQ(log, (std::vector<std::string>{"slot 1", "slot 2"}));
}

TEST_F(GameShortcutsTest, FocusLossReleasesAHeldPedal) {
    Press(SDLK_UP);
    input.ReleaseAll();
    Release(SDLK_UP);  // the late key-up finds nothing held
    EXPECT_EQ(log, (std::vector<std::string>{"gas down", "gas up"}));
}

}  // namespace
