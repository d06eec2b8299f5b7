// Cost of drawing the demo scene (the physics car on its road under the tap
// button) at 1080 × 2340, offscreen on whatever GL the machine has (Mesa's
// software rasteriser here, so the rasterising is CPU time too), and the
// peak resident memory of a process that does it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "bench_goal.h"
#include "bench_profile.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "frontend/demo_dressing.h"
#include "frontend/front_end.h"
#include "frontend/generated_assets.h"
#include "frontend/render_frame.h"
#include "frontend/scene_collector.h"

namespace {

const bool kGoal = bench::Goal(
    "none of its own: the window start and memory goals are process_bench's (<= 300 ms, <= 120 "
    "MB)");

constexpr int kWidth = 1080, kHeight = 2340;

// Peak resident set of this process so far, in MB (VmHWM).
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

struct Demo {
    app::GameApp game{[] {
        app::Options o;
        o.headless = true;
        o.seed = 1;
        o.profileDir = bench::ProfileDir();
        return o;
    }()};
    Demo() {
        frontend::RegisterGeneratedAssets();
        game.Boot();
        engine::UiSystem::Get().SetScreenSize({kWidth, kHeight});
        game.Step(60);  // the car is rolling
    }
};

// One demo and one front end for every repetition, as one running game has.
struct Rendered {
    Demo demo;
    std::unique_ptr<frontend::FrontEnd> fe;
    std::string error;
    Rendered() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        frontend::FrontEndSettings s;
        s.window.hidden = true;
        s.window.width = kWidth;
        s.window.height = kHeight;
        s.window.vsync = false;
        s.audio = false;
        fe = frontend::FrontEnd::Create(s, &error);
        // The first frame compiles shaders and makes textures.
        if (fe) fe->DrawOffscreen(demo.game.world(), kWidth, kHeight);
    }
};

void BM_DemoSceneFrame(benchmark::State& state) {
    static Rendered r;
    if (!r.fe) {
        state.SkipWithError(("no offscreen front end: " + r.error).c_str());
        return;
    }
    Demo& demo = r.demo;
    auto& fe = r.fe;
    for (auto _ : state) {
        state.PauseTiming();
        demo.game.Step(1);
        state.ResumeTiming();
        fe->DrawOffscreen(demo.game.world(), kWidth, kHeight);
    }
    state.counters["peak_rss_mb"] = PeakResidentMb();
    state.counters["width"] = kWidth;
    state.counters["height"] = kHeight;
}
BENCHMARK(BM_DemoSceneFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The part of a frame that reads the engine: gathering meshes, particles,
// camera and lights into the plain frame the renderer draws.
void BM_DemoSceneCollect(benchmark::State& state) {
    Demo demo;
    frontend::SceneCollector collector;
    frontend::DemoDressing dressing;  // the demo is colliders only; the front end dresses it
    collector.AddDresser(&dressing);
    frontend::RenderFrame frame;
    for (auto _ : state) {
        collector.Collect(demo.game.world(), frame);
        benchmark::DoNotOptimize(frame.draws.data());
    }
    state.counters["draws"] = static_cast<double>(frame.draws.size());
}
BENCHMARK(BM_DemoSceneCollect)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
