// Building a race: from the load of the race scene to the level standing in
// BeforeStart behind the start screen (the first frame builds the road, the
// environment, the finish line, the player's car and the rivals). The goal,
// level 6 with its three rivals and its content read, is 4 ms.
#include <benchmark/benchmark.h>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "engine/resources/resources.h"
#include "engine/store/profile_store.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "scenes/race_scene.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A fresh in-memory profile on `level`, the outbox in memory, the race scene registered.
struct RaceWorld {
    explicit RaceWorld(int level) {
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
        Orvex::Start(OrvexOptions{});
        engine::Random::InitState(6);
        GameManager::SetLevel(level);
        world.AddScene("race", BuildRaceScene);
        world.AddScene("empty", [](engine::World&) {});
    }
    ~RaceWorld() {
        Orvex::Stop();
        engine::AppStatics::ResetAll();
        engine::Store::Install(nullptr);
    }
    // Scene load and its first frame.
    void Build() {
        world.LoadSceneNow(0);
        world.Frame(kFrame);
    }
    engine::World world;
};

// The content is read once per run, as in the game: the timed loads reuse it.
void BM_BuildLevel6(benchmark::State& state) {
    RaceWorld race(6);
    race.Build();
    for (auto _ : state) {
        race.Build();
        benchmark::DoNotOptimize(LevelManager::instance);
    }
    if (!LevelManager::instance || LevelManager::gameState != GameState::BeforeStart ||
        LevelManager::instance->enemyList.size() != 3)
        state.SkipWithError("level 6 did not build to BeforeStart with three rivals");
    state.SetLabel("goal: none of its own; with the content read <= 4 ms");
    Orvex::DrainRecorded();
}
BENCHMARK(BM_BuildLevel6)->Unit(benchmark::kMillisecond);

// The first race of a run also reads and checks the content files, and has no
// scene before it to tear down: the previous repetition's goes outside the timing.
void BM_BuildLevel6WithContentRead(benchmark::State& state) {
    RaceWorld race(6);
    for (auto _ : state) {
        state.PauseTiming();
        race.world.LoadSceneNow(1);
        race.world.Frame(kFrame);
        engine::Resources::ClearCache();
        state.ResumeTiming();
        race.Build();
        benchmark::DoNotOptimize(LevelManager::instance);
    }
    state.SetLabel("goal: <= 4 ms");
    Orvex::DrainRecorded();
}
BENCHMARK(BM_BuildLevel6WithContentRead)->Unit(benchmark::kMillisecond);

}  // namespace
