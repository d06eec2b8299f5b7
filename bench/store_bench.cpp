// Profile reads and writes as the game makes them: a plain GameManager get
// (one store lookup), a per-car get (the selected car, then the value) and a
// setter (one committed write), against a real profile file in WAL mode.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "bench_goal.h"
#include "core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"

namespace {

const bool kGoal =
    bench::Goal("none of its own: part of the headless race (race_sim_bench, >= 600x real time)");

class ProfileFixture : public benchmark::Fixture {
  public:
    void SetUp(benchmark::State&) override {
        dir = std::filesystem::temp_directory_path() /
              ("revline-store-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine::Store::Install(engine::ProfileStore::Open(dir / "profile.db"));
        world = std::make_unique<engine::World>();
        engine::GameObject::Create("GameManager")->AddComponent<GameManager>();  // a first start
        GameManager::SetSelectedCarIndex(12);
        GameManager::SetEngineUpgrade(3);
    }
    void TearDown(benchmark::State&) override {
        world.reset();
        GameManager::ResetStatics();
        engine::Store::Install(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<engine::World> world;
};

BENCHMARK_DEFINE_F(ProfileFixture, Get)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameManager::TotalCoin());
}
BENCHMARK_REGISTER_F(ProfileFixture, Get);

BENCHMARK_DEFINE_F(ProfileFixture, PerCarGet)(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(GameManager::EngineUpgrade());
}
BENCHMARK_REGISTER_F(ProfileFixture, PerCarGet);

BENCHMARK_DEFINE_F(ProfileFixture, Set)(benchmark::State& state) {
    int coins = 0;
    for (auto _ : state) GameManager::SetTotalCoin(++coins);
}
BENCHMARK_REGISTER_F(ProfileFixture, Set);

BENCHMARK_DEFINE_F(ProfileFixture, PerCarSet)(benchmark::State& state) {
    int level = 0;
    for (auto _ : state) GameManager::SetEngineUpgrade(++level & 7);
}
BENCHMARK_REGISTER_F(ProfileFixture, PerCarSet);

}  // namespace

BENCHMARK_MAIN();
