#pragma once
// The real race scene with the pedals, held and released through the event
// system by the handler names automation uses.
#include <gtest/gtest.h>

#include <string>

#include "../race/race_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace controls_test {

class PedalFixture : public race_test::RaceFixture {
  protected:
    // Presses the one active control bound to `handler` (an onPointerDown name).
    engine::UiResult Down(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Press(target.object);
    }
    // Releases the control bound to `handler` (an onPointerUp name).
    engine::UiResult Up(const char* handler) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler);
        if (!target) return engine::UiResult::Fail(target.error);
        return engine::EventSystem::Get().Release(target.object);
    }

    // Loads `level` and runs a second frame: the car spawned by the first has started.
    void LoadAndSettle(int level) {
        Load(level);
        Step(1);
    }

    // Loads `level`, taps the start button and, past level 1, waits out the countdown.
    void StartLevel(int level) {
        LoadAndSettle(level);
        ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
        if (level == 1) return;
        for (int i = 0; i < 600 && LevelManager::gameState != GameState::Normal; ++i) Step(1);
        ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    }

    static Vehicle& Car() { return *Player::instance->vehicle; }

    // An object of the race canvas by its path below "Canvas", inactive ones included.
    static engine::GameObject* CanvasChild(const std::string& path) {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        engine::Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
};

}  // namespace controls_test
