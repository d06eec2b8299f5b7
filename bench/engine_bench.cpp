// Cost of the runtime itself: one frame of a busy scene, and one protocol
// command's round trip through parsing, dispatch and the answer.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/automation.h"
#include "app/game_app.h"
#include "bench_goal.h"
#include "bench_profile.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace {

const bool kGoal =
    bench::Goal("none of its own: part of the headless race (race_sim_bench, >= 600x real time)");

class Spinner : public engine::Behaviour {
  public:
    float angle = 0.0f;
    void Update() override {
        // A fixed 0.016 s stands in for the frame's own time, so each update adds 1.44 degrees
        // whatever step the world is given; the angle is never wrapped.
        angle += 90.0f * 0.016f;
        transform()->SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

// 2,000 objects with one updating component each, and 200 endless tweens.
void BM_FrameOf2000ObjectsAnd200Tweens(benchmark::State& state) {
    engine::World world;
    // Static because the tweens keep raw pointers into it; the values also carry over when the
    // library calls this function again.
    static float values[200];
    for (int i = 0; i < 2000; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Obj" + std::to_string(i));
        go->AddComponent<Spinner>();
    }
    for (int i = 0; i < 200; ++i) {
        float* v = &values[i];
        // Durations run from 0.5 s to 2.49 s in steps of 0.01 s, so the tweens don't all turn
        // round on the same frame; endless loops keep the load from thinning out as iterations add
        // up.
        engine::Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                                  0.5f + i * 0.01f)
            ->SetLoops(-1, engine::LoopType::Yoyo);
    }
    // One untimed frame first, so first-frame work stays out of the figure.
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["objects"] = 2000;
    state.counters["tweens"] = engine::Tweens::ActiveCount();
}
BENCHMARK(BM_FrameOf2000ObjectsAnd200Tweens)->Unit(benchmark::kMicrosecond);

void BM_ProtocolRoundTrip(benchmark::State& state) {
    app::Options options;
    options.headless = options.automation = true;
    options.profileDir = bench::ProfileDir();
    app::GameApp game(options);
    game.Boot();
    app::Automation automation;
    // Declared after the game, so it is destroyed before the game its commands are bound to.
    app::BindCommands(automation, game);
    const std::string line = R"({"cmd":"tree","path":"Canvas"})";
    for (auto _ : state) {
        // Turning the answer into text is timed too.
        std::string answer = automation.Execute(line).dump();
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(BM_ProtocolRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
