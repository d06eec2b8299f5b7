// Cost of the tween pass: a frame of a world whose only work is 200 running
// float tweens (the screens of a busy menu), and the cost of making and
// finishing tweens, which screens do in bursts.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_goal.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using namespace engine;

namespace {

const bool kGoal =
    bench::Goal("none of its own: part of the headless race (race_sim_bench, >= 600x real time)");

constexpr double kFrame = 1.0 / 60.0;

// One frame with `range(0)` endless float tweens, half of them yoyo.
void BM_FrameWithRunningFloatTweens(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[i];
        Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.01f * i)
            ->SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    world.Frame(kFrame);  // every tween has started
    for (auto _ : state) {
        world.Frame(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = count;
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithRunningFloatTweens)->Arg(200)->Unit(benchmark::kNanosecond);

// The same frame with no tweens: what the tween pass adds is the difference.
void BM_EmptyFrame(benchmark::State& state) {
    World world;
    Tweens::NewSequence()->AppendInterval(1e9f);  // the manager exists, with one idle entry
    for (auto _ : state) world.Frame(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

// 200 tweens made, played to the end in one frame step, and swept.
void BM_MakeAndFinishTweens(benchmark::State& state) {
    World world;
    std::vector<float> values(200, 0.0f);
    for (auto _ : state) {
        for (float& value : values) {
            float* v = &value;
            Tweens::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f);
        }
        world.Frame(kFrame);
    }
    state.counters["tweens"] = 200;
}
BENCHMARK(BM_MakeAndFinishTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
