// A whole race of level 6 (three rivals) simulated headless at 60 frames a
// second of game time, as fast as the machine goes: the scene load, the start
// button, the countdown, a bot shifting at each shift point, the finish. The
// counter `x_realtime` is game seconds per wall second; the goal is 600.
#include <benchmark/benchmark.h>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race_driver.h"
#include "scenes/race_scene.h"

namespace {

void BM_RaceLevel6(benchmark::State& state) {
    engine::Log::SetStderrLevel(engine::LogLevel::Error);
    engine::AppStatics::ResetAll();
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
    GameManager::ResetStatics();
    Orvex::Start(OrvexOptions{});
    engine::World world;
    world.AddScene("race", BuildRaceScene);
    double gameSeconds = 0.0;
    int won = 0;
    for (auto _ : state) {
        engine::Random::InitState(6);
        GameManager::SetLevel(6);
        const double start = world.time().time;
        world.LoadSceneNow(0);
        world.Frame(1.0 / 60.0);
        const race_test::RaceOutcome r =
            race_test::DriveLoadedRace(world, race_test::ShiftPolicy::AtShiftPoints);
        gameSeconds += world.time().time - start;
        won += r.end == GameState::Victory;
        Orvex::DrainRecorded();
    }
    if (won != static_cast<int>(state.iterations()))
        state.SkipWithError("a race of level 6 was not won");
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.SetLabel("goal: x_realtime >= 600");
    Orvex::Stop();
    engine::AppStatics::ResetAll();
    engine::Store::Install(nullptr);
}
BENCHMARK(BM_RaceLevel6)->Unit(benchmark::kMillisecond);

}  // namespace
