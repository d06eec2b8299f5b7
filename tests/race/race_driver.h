#pragma once
// A bot that plays one race of the real scene through the automation's shift
// command: it starts the race with the start button, shifts by a policy and
// reports how the race ended. Used by the balance tests and the race benchmark.
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/handler_targets.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_automation.h"
#include "race/vehicle.h"

namespace race_test {

enum class ShiftPolicy {
    AtShiftPoints,   // up one gear whenever the speed reaches the gear's shift point
    SecondGearOnly,  // first gear, then second at its shift point, and never again
};

struct RaceOutcome {
    GameState end = GameState::BeforeStart;  // Victory or Failed; BeforeStart/Normal on a timeout
    float raceSeconds = 0.0f;                // game time from Normal to the player's finish
    float finishKmh = 0.0f;                  // at the finish
    int topGear = 0;                         // highest gear used
    std::vector<float> rivalZ;               // rivals' z when the player finished
    // Game seconds each rival took from the start to the finish line; for a
    // rival still racing when the player finished, estimated from its speed then.
    std::vector<float> rivalSeconds;
    float finishZ = 0.0f;
    std::string shiftError;  // first error the shift command gave
};

// The gear the bot wants next, from the gear its knob stands on (the car is in
// neutral while the knob travels): up one when the speed reaches the gear's
// shift point (its ideal speed × speed of gear).
// `shiftPointFactor` moves the shift point (0.9: shifts 10 % early).
inline int NextGear(const Vehicle& v, int knob, ShiftPolicy policy, int top,
                    float shiftPointFactor = 1.0f) {
    if (knob == 0) return 1;
    const int limit = policy == ShiftPolicy::SecondGearOnly ? 2 : top;
    if (knob >= limit) return knob;
    const float shiftPoint = v._vehicleTorque.idealVelocityGears[knob - 1] *
                             v._vehicleTorque.speedOfGear * shiftPointFactor;
    return v.KMh >= shiftPoint ? knob + 1 : knob;
}

// Plays the loaded level (in BeforeStart) to its end or `timeoutSeconds` of game time.
inline RaceOutcome DriveLoadedRace(engine::World& world, ShiftPolicy policy,
                                   float shiftPointFactor = 1.0f, float timeoutSeconds = 90.0f) {
    RaceOutcome out;
    const double frame = 1.0 / 60.0;
    engine::UiLookup start = engine::HandlerTargets::Find("PlayArea.LevelStarter");
    if (start) (void)engine::EventSystem::Get().Tap(start.object);
    const bool levelOne = GameManager::Level() == 1;
    double startedAt = -1.0;
    const double giveUp = world.time().time + timeoutSeconds + 5.0;
    int requested = 0;
    const int top = Player::TopGear();
    std::vector<double> rivalFinish;
    while (world.time().time < giveUp) {
        if (LevelManager* lm = LevelManager::instance; lm && startedAt >= 0.0) {
            rivalFinish.resize(lm->enemyList.size(), -1.0);
            for (size_t i = 0; i < lm->enemyList.size(); ++i)
                if (rivalFinish[i] < 0.0 &&
                    lm->enemyList[i]->transform()->position().z >= lm->finishZPos)
                    rivalFinish[i] = world.time().time - startedAt;
        }
        const GameState s = LevelManager::gameState;
        if (s == GameState::Victory || s == GameState::Failed) break;
        Player* p = Player::instance;
        if (p && p->vehicle &&
            (s == GameState::Normal || (levelOne && s == GameState::BeforeStart))) {
            // A stall puts the knob back in neutral; start again from first gear.
            if (p->vehicle->currentGear == 0 && !p->vehicle->changinGearsAuto) requested = 0;
            if (startedAt < 0.0 && s == GameState::Normal) startedAt = world.time().time;
            const int want = NextGear(*p->vehicle, requested, policy, top, shiftPointFactor);
            if (want != requested) {
                std::string error = RaceAutomation::Shift(want);
                if (!error.empty() && out.shiftError.empty()) out.shiftError = error;
                requested = want;
                if (levelOne && startedAt < 0.0) startedAt = world.time().time;
            }
            if (p->vehicle->currentGear > out.topGear) out.topGear = p->vehicle->currentGear;
        }
        world.Frame(frame);
    }
    out.end = LevelManager::gameState;
    if (startedAt >= 0.0) out.raceSeconds = static_cast<float>(world.time().time - startedAt);
    if (Player::instance) out.finishKmh = static_cast<float>(Player::instance->finishSpeed);
    if (LevelManager* lm = LevelManager::instance) {
        out.finishZ = lm->finishZPos;
        rivalFinish.resize(lm->enemyList.size(), -1.0);
        for (size_t i = 0; i < lm->enemyList.size(); ++i) {
            engine::GameObject* e = lm->enemyList[i];
            const float z = e->transform()->position().z;
            out.rivalZ.push_back(z);
            float seconds = static_cast<float>(rivalFinish[i]);
            if (seconds < 0.0f) {
                const Vehicle* v = e->GetComponent<Vehicle>();
                const float speed = v ? v->KMh / 3.6f : 0.0f;
                seconds = speed > 0.1f ? out.raceSeconds + (out.finishZ - z) / speed : 1e9f;
            }
            out.rivalSeconds.push_back(seconds);
        }
    }
    return out;
}

}  // namespace race_test
