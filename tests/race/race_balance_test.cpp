// How the shipped content plays with the drive model, measured by a bot on
// the shift command: shifting near each gear's shift point wins levels 1 to
// 10 with no upgrades, never leaving second gear loses every level that has
// rivals, and races last 10 to 30 s of game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "race_driver.h"
#include "race_fixture.h"

namespace race_test {
namespace {

class RaceBalance : public RaceFixture {
  protected:
    RaceOutcome Race(int level, ShiftPolicy policy, float shiftPointFactor = 1.0f) {
        Load(level);
        // These weigh the drive model against the rivals. A car held at the
        // limiter would blow its engine after engineBombTime (the explosion
        // panel's own tests cover that), so here the engine never overheats.
        Player::instance->engineBombTime = 1e9f;
        return DriveLoadedRace(world, policy, shiftPointFactor);
    }
    static float FirstRival(const RaceOutcome& r) {
        return r.rivalSeconds.empty()
                   ? 0.0f
                   : *std::min_element(r.rivalSeconds.begin(), r.rivalSeconds.end());
    }
};

TEST_F(RaceBalance, ShiftingAtTheShiftPointsWinsTheFirstTenLevels) {
    std::printf("level  shifter s  best rival s  lead s\n");
    for (int level = 1; level <= 10; ++level) {
        const RaceOutcome r = Race(level, ShiftPolicy::AtShiftPoints);
        EXPECT_TRUE(r.shiftError.empty()) << r.shiftError;
        EXPECT_EQ(r.end, GameState::Victory) << "level " << level;
        EXPECT_GE(r.raceSeconds, 10.0f) << "level " << level;
        EXPECT_LE(r.raceSeconds, 30.0f) << "level " << level;
        EXPECT_EQ(r.topGear, Player::TopGear()) << "level " << level;
        const float rival = FirstRival(r);
        std::printf("%5d  %9.2f  %12.2f  %6.2f\n", level, r.raceSeconds, rival,
                    rival > 0 ? rival - r.raceSeconds : 0.0f);
    }
}

TEST_F(RaceBalance, ShiftingNearTheShiftPointsStillWins) {
    // 5 % early (earlier still stalls fifth gear, whose range starts at fourth's shift point) or 15
    // % late.
    for (float factor : {0.95f, 1.15f})
        for (int level = 2; level <= 10; ++level)
            EXPECT_EQ(Race(level, ShiftPolicy::AtShiftPoints, factor).end, GameState::Victory)
                << "level " << level << ", shift points × " << factor;
}

TEST_F(RaceBalance, NeverLeavingSecondGearLosesEveryLevelWithRivals) {
    std::printf("level  second-gear s  best rival s  behind s\n");
    for (int level = 3; level <= 10; ++level) {  // level 2 is a chase, with no rivals
        const int failsBefore = GameManager::FailCount();
        Orvex::DrainRecorded();
        const RaceOutcome r = Race(level, ShiftPolicy::SecondGearOnly);
        EXPECT_EQ(r.end, GameState::Failed) << "level " << level;
        EXPECT_EQ(r.topGear, 2);
        EXPECT_EQ(GameManager::Level(), level);
        EXPECT_EQ(GameManager::FailCount(), failsBefore + 1);
        bool failedEvent = false;
        for (const OutboxRecord& e : Orvex::DrainRecorded())
            failedEvent |= e.kind == "levelFailed" && e.level == level;
        EXPECT_TRUE(failedEvent) << "level " << level;
        const float rival = FirstRival(r);
        std::printf("%5d  %13.2f  %12.2f  %8.2f\n", level, r.raceSeconds, rival,
                    r.raceSeconds - rival);
    }
}

TEST_F(RaceBalance, ARaceReplaysExactlyWithTheSameSeed) {
    // Each run in a world of its own, so the physics steps fall on the same frames.
    auto run = [] {
        engine::World w;
        w.AddScene("race", BuildRaceScene);
        engine::Random::InitState(77);
        GameManager::SetLevel(6);
        w.LoadSceneNow(0);
        w.Frame(kFrame);
        const RaceOutcome r = DriveLoadedRace(w, ShiftPolicy::AtShiftPoints);
        std::vector<float> state{r.raceSeconds, r.finishKmh,
                                 Player::instance->transform()->position().z};
        state.insert(state.end(), r.rivalZ.begin(), r.rivalZ.end());
        return state;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
}

}  // namespace
}  // namespace race_test
