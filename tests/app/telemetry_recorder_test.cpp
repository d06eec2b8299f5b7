// The telemetry recorder on real races of the race scene: what it samples,
// when each car crossed the line, the knob's verdict on each shift, races cut
// off before their outcome, and the --telemetry file that writes the first
// race to end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../controls/gear_fixture.h"
#include "../race/race_driver.h"
#include "app/telemetry.h"
#include "engine/core/time.h"

namespace {

using app::TelemetryCar;
using app::TelemetryRecorder;
using app::TelemetryShift;
using app::TelemetryTrace;

class TelemetryRecorderTest : public controls_test::GearFixture {
  protected:
    void SetUp() override {
        GearFixture::SetUp();
        recorder.Attach(world);
        recorder.onRaceEnd = [this](const TelemetryTrace& t) { ended.push_back(t); };
    }
    void TearDown() override {
        recorder.Detach();
        GearFixture::TearDown();
    }

    // Steps until the rev counter's green zone is lit; false after `seconds`.
    bool StepUntilGreen(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Indicatorcontroller::instance && Indicatorcontroller::instance->NeedleInZone())
                return true;
            Step(1);
        }
        return false;
    }

    // The invariants of every trace: a shared, strictly increasing time axis
    // from 0, one value per sample for every car, fractions in 0..1; a car
    // with a finish time is at the line then (the sampled pose is the one on
    // screen, up to a frame behind the race's), one without never reached it.
    static void ExpectConsistent(const TelemetryTrace& t) {
        ASSERT_FALSE(t.empty());
        EXPECT_DOUBLE_EQ(t.seconds.front(), 0.0);
        for (size_t i = 1; i < t.seconds.size(); ++i)
            ASSERT_GT(t.seconds[i], t.seconds[i - 1]) << "sample " << i;
        EXPECT_EQ(t.playerInGreen.size(), t.seconds.size());
        for (const TelemetryCar& c : t.cars) {
            SCOPED_TRACE(c.name);
            ASSERT_EQ(c.kmh.size(), t.seconds.size());
            ASSERT_EQ(c.engineFraction.size(), t.seconds.size());
            ASSERT_EQ(c.gear.size(), t.seconds.size());
            ASSERT_EQ(c.z.size(), t.seconds.size());
            for (float f : c.engineFraction) ASSERT_TRUE(f >= 0.0f && f <= 1.0f) << f;
            if (!c.finishSeconds) {
                EXPECT_LT(c.z.back(), t.finishZ);
                continue;
            }
            const auto at = std::find(t.seconds.begin(), t.seconds.end(), *c.finishSeconds);
            ASSERT_NE(at, t.seconds.end()) << "a finish time off the samples: " << *c.finishSeconds;
            const size_t i = static_cast<size_t>(at - t.seconds.begin());
            const float frameMetres = c.kmh[i] / 3.6f / 60.0f;
            EXPECT_NEAR(c.z[i], t.finishZ, 1.5f * frameMetres + 0.01f)
                << "finished at " << *c.finishSeconds;
        }
        for (size_t i = 0; i < t.shifts.size(); ++i) {
            EXPECT_GE(t.shifts[i].seconds, 0.0);
            EXPECT_LE(t.shifts[i].seconds, t.durationSeconds());
            if (i > 0) {
                EXPECT_GE(t.shifts[i].seconds, t.shifts[i - 1].seconds);
            }
        }
    }

    // The cars of the race in the recorder's order: the player, then the rivals as spawned.
    static std::vector<std::string> CarNames(const LevelManager& lm) {
        std::vector<std::string> names{lm.player->name};
        for (const engine::GameObject* rival : lm.enemyList) names.push_back(rival->name);
        return names;
    }
    static std::vector<std::string> Names(const TelemetryTrace& t) {
        std::vector<std::string> names;
        for (const TelemetryCar& c : t.cars) names.push_back(c.name);
        return names;
    }
    static std::vector<std::string> Leaderboard(const LevelManager& lm) {
        std::vector<std::string> names;
        for (const engine::GameObject* car : lm.leaderboardList) names.push_back(car->name);
        return names;
    }

    TelemetryRecorder recorder;
    std::vector<TelemetryTrace> ended;  // what onRaceEnd was given, in order
};

TEST_F(TelemetryRecorderTest, AWonRaceIsSampledFromTheStartToThePlayersFinish) {
    LevelManager& lm = Load(6);
    const race_test::RaceOutcome race =
        race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints);
    ASSERT_EQ(race.end, GameState::Victory);

    ASSERT_EQ(ended.size(), 1u);
    const TelemetryTrace& t = recorder.trace();
    ExpectConsistent(t);
    EXPECT_EQ(t.level, 6);
    EXPECT_EQ(t.outcome, "Victory");
    EXPECT_TRUE(t.ended);
    EXPECT_FALSE(recorder.recording());
    EXPECT_FLOAT_EQ(t.finishZ, lm.finishZPos);
    EXPECT_EQ(Names(t), CarNames(lm));
    ASSERT_EQ(t.cars.size(), 4u);
    EXPECT_TRUE(t.cars[0].player);
    // The player's finish is the last sample, and the race lasted as long as the bot measured.
    ASSERT_TRUE(t.cars[0].finishSeconds);
    EXPECT_DOUBLE_EQ(*t.cars[0].finishSeconds, t.durationSeconds());
    EXPECT_NEAR(t.durationSeconds(), race.raceSeconds, 2.0 / 60.0);
    // The finishing order and each car's place in it are the race's own.
    EXPECT_EQ(t.leaderboard, Leaderboard(lm));
    for (const TelemetryCar& c : t.cars) {
        ASSERT_GE(c.place, 0) << c.name;
        EXPECT_EQ(t.leaderboard[static_cast<size_t>(c.place)], c.name);
    }
    EXPECT_EQ(t.cars[0].place, 0);
    // Every gear of the box was used, and each shift went up one gear from the knob's slot.
    EXPECT_EQ(*std::max_element(t.cars[0].gear.begin(), t.cars[0].gear.end()), Player::TopGear());
    ASSERT_EQ(t.shifts.size(), static_cast<size_t>(Player::TopGear()));
    for (size_t i = 0; i < t.shifts.size(); ++i)
        EXPECT_EQ(t.shifts[i].toGear, static_cast<int>(i) + 1);
    // What was handed over at the outcome is the trace itself; nothing is added after it.
    EXPECT_EQ(ended[0].seconds.size(), t.seconds.size());
    StepSeconds(2.0f);
    EXPECT_EQ(recorder.trace().seconds.size(), ended[0].seconds.size());
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(TelemetryRecorderTest, ALostRaceHasTheTimesOfTheRivalsThatCrossedFirst) {
    LevelManager& lm = Load(6);
    // Held at the limiter in second gear the engine would blow before the line.
    Player::instance->engineBombTime = 1e9f;
    const race_test::RaceOutcome race =
        race_test::DriveLoadedRace(world, race_test::ShiftPolicy::SecondGearOnly);
    ASSERT_EQ(race.end, GameState::Failed);

    const TelemetryTrace& t = recorder.trace();
    ExpectConsistent(t);
    EXPECT_EQ(t.outcome, "Failed");
    EXPECT_EQ(t.leaderboard, Leaderboard(lm));
    ASSERT_FALSE(t.leaderboard.empty());
    const TelemetryCar& player = t.cars[0];
    ASSERT_TRUE(player.finishSeconds);
    EXPECT_GT(player.place, 0);
    EXPECT_NE(t.leaderboard[0], player.name);
    // The rivals ahead crossed first, in their order; those behind were placed at the player's
    // finish.
    double previous = 0.0;
    for (size_t place = 0; place < t.leaderboard.size(); ++place) {
        const auto car = std::find_if(t.cars.begin(), t.cars.end(), [&](const TelemetryCar& c) {
            return c.name == t.leaderboard[place];
        });
        ASSERT_NE(car, t.cars.end()) << t.leaderboard[place];
        SCOPED_TRACE(car->name);
        EXPECT_EQ(car->place, static_cast<int>(place));
        EXPECT_EQ(car->finishSeconds.has_value(), car->place <= player.place);
        if (!car->finishSeconds) continue;
        EXPECT_GE(*car->finishSeconds, previous);
        previous = *car->finishSeconds;
    }
    EXPECT_DOUBLE_EQ(previous, *player.finishSeconds);
}

TEST_F(TelemetryRecorderTest, EachShiftCarriesTheKnobsVerdict) {
    StartRace(6);  // first gear engages by itself behind the start screen
    Step(1);
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    ASSERT_TRUE(recorder.recording());
    // Second gear at once, long before the needle reaches the zone.
    ASSERT_FALSE(Indicatorcontroller::instance->NeedleInZone());
    ASSERT_TRUE(TapSlot(2).ok);
    // Third when the zone lights up.
    ASSERT_TRUE(StepUntilGreen(10.0f)) << "the needle never reached the green zone in second gear";
    const double greenAt = recorder.trace().seconds.back();
    ASSERT_TRUE(TapSlot(3).ok);
    StepSeconds(0.5f);
    // Neutral: nothing to judge.
    ASSERT_TRUE(TapSlot(0).ok);
    Step(1);

    const TelemetryTrace& t = recorder.trace();
    ExpectConsistent(t);
    struct Want {
        int from, to;
        std::optional<bool> green;
    } want[] = {
        {0, 1, std::nullopt},  // before the start
        {1, 2, false},
        {2, 3, true},
        {3, 0, std::nullopt},
    };
    ASSERT_EQ(t.shifts.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE("shift " + std::to_string(i));
        EXPECT_EQ(t.shifts[i].fromGear, want[i].from);
        EXPECT_EQ(t.shifts[i].toGear, want[i].to);
        EXPECT_EQ(t.shifts[i].green, want[i].green);
    }
    EXPECT_DOUBLE_EQ(t.shifts[0].seconds, 0.0);
    // A tap between two frames carries the time of the frame before it, whose sample saw the lit
    // zone.
    EXPECT_DOUBLE_EQ(t.shifts[2].seconds, greenAt);
    EXPECT_EQ(t.playerInGreen.back(), 0);
    const size_t at = static_cast<size_t>(std::find(t.seconds.begin(), t.seconds.end(), greenAt) -
                                          t.seconds.begin());
    ASSERT_LT(at, t.seconds.size());
    EXPECT_EQ(t.playerInGreen[at], 1);
}

TEST_F(TelemetryRecorderTest, ARaceCutOffBeforeItsOutcomeIsReportedWithoutOne) {
    struct Case {
        const char* name;
        bool reload;  // the scene reloads (a retry, a restart); else the recorder detaches (the
                      // game quits)
    } cases[] = {{"scene reload", true}, {"recorder detached", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ended.clear();
        StartRace(6);
        StepSeconds(2.0f);
        // A frozen stretch adds no samples: the time axis only goes forward.
        const size_t before = recorder.trace().seconds.size();
        const double beforeSeconds = recorder.trace().durationSeconds();
        engine::Time::SetTimeScale(0.0f);
        Step(30);
        EXPECT_EQ(recorder.trace().seconds.size(), before);
        engine::Time::SetTimeScale(1.0f);
        StepSeconds(1.0f);
        const double cutAt = recorder.trace().durationSeconds();
        EXPECT_NEAR(cutAt - beforeSeconds, 1.0, 1.5 / 60.0);

        if (c.reload) {
            world.LoadSceneNow(0);
            world.Frame(kFrame);
        } else {
            recorder.Detach();
        }
        ASSERT_EQ(ended.size(), 1u);
        const TelemetryTrace& t = ended[0];
        ExpectConsistent(t);
        EXPECT_EQ(t.outcome, "");
        EXPECT_TRUE(t.ended);
        EXPECT_DOUBLE_EQ(t.durationSeconds(), cutAt);
        EXPECT_GT(t.seconds.size(), 100u);
        for (const TelemetryCar& car : t.cars) EXPECT_FALSE(car.finishSeconds) << car.name;
        EXPECT_FALSE(recorder.recording());
        if (!c.reload) recorder.Attach(world);
    }
    // The next race starts a trace of its own, on its own time axis.
    const double lastDuration = ended.back().durationSeconds();
    StartRace(6);
    StepSeconds(1.0f);
    EXPECT_TRUE(recorder.recording());
    EXPECT_FALSE(recorder.trace().ended);
    EXPECT_DOUBLE_EQ(recorder.trace().seconds.front(), 0.0);
    EXPECT_LT(recorder.trace().durationSeconds(), lastDuration - 1.0);
}

// ---- the --telemetry file ------------------------------------------------------------

class TelemetryFileTest : public TelemetryRecorderTest {
  protected:
    void SetUp() override {
        TelemetryRecorderTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("revline-telemetry-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        TelemetryRecorderTest::TearDown();
    }
    static std::string Read(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(TelemetryFileTest, TheFirstRaceToEndIsWrittenAtItsOutcome) {
    const std::filesystem::path file = dir / "race.svg";
    app::TelemetryFile telemetry(recorder, file.string());
    Load(6);
    ASSERT_EQ(race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints).end,
              GameState::Victory);
    ASSERT_TRUE(telemetry.written());
    EXPECT_NE(Read(file).find("Level 6 race: Victory"), std::string::npos);
    // A second race does not overwrite the first.
    Load(7);
    ASSERT_EQ(race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints).end,
              GameState::Victory);
    EXPECT_NE(Read(file).find("Level 6 race"), std::string::npos);
    EXPECT_EQ(telemetry.Finish(), "");
    EXPECT_NE(Read(file).find("Level 6 race"), std::string::npos);
}

TEST_F(TelemetryFileTest, AtTheEndOfARunWithoutAnOutcomeTheLastRaceIsWritten) {
    const std::filesystem::path file = dir / "race.svg";
    app::TelemetryFile telemetry(recorder, file.string());
    StartRace(6);
    StepSeconds(2.0f);
    EXPECT_FALSE(telemetry.written());
    EXPECT_EQ(telemetry.Finish(), "");
    EXPECT_TRUE(telemetry.written());
    const std::string svg = Read(file);
    EXPECT_NE(svg.find("Level 6 race: cut off after"), std::string::npos);
    EXPECT_NE(svg.find("no outcome"), std::string::npos);
}

TEST_F(TelemetryFileTest, ARunWithNoRaceSaysNothingWasWritten) {
    const std::filesystem::path file = dir / "race.png";
    app::TelemetryFile telemetry(recorder, file.string());
    Load(6);
    Step(10);
    const std::string error = telemetry.Finish();
    EXPECT_NE(error.find("no race started"), std::string::npos) << error;
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
