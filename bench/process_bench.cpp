// The game as a process, as a player or a bot starts it: the installed-size,
// start-up and peak-memory figures, each beside its goal.
//   start to the first headless frame      <= 40 ms
//   start to the first presented frame     <= 300 ms (Mesa's software GL, offscreen)
//   peak resident memory headless / window <= 24 MB / <= 120 MB
//   installed size                         <= 8 MB
// The headless start is timed from fork to the answer of the automation's first
// `step` of one frame, the window's from fork to the log line the game writes
// once its first frame is presented; the process is still running at both, and
// its shut-down (closing the audio device alone waits out a buffer) is untimed.
// The window's fork-to-exit of `revline --frames 1` is printed beside it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_profile.h"

namespace {

namespace fs = std::filesystem;

struct Run {
    double wallSeconds = 0.0;
    double peakRssMb = 0.0;
    int status = -1;
};

// Runs the command with stdout and stderr to /dev/null; `window` picks SDL's offscreen video.
Run Spawn(std::vector<std::string> args, bool window) {
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int raw = 0;
    rusage usage{};
    wait4(pid, &raw, 0, &usage);
    Run r;
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peakRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return r;
}

// One spawn per iteration, timed by hand; the peak memory of the largest.
void Measure(benchmark::State& state, const std::vector<std::string>& args, bool window,
             const char* goal) {
    double peak = 0.0;
    for (auto _ : state) {
        Run r = Spawn(args, window);
        if (r.status != 0) {
            state.SkipWithError(("revline exited with " + std::to_string(r.status)).c_str());
            return;
        }
        state.SetIterationTime(r.wallSeconds);
        peak = std::max(peak, r.peakRssMb);
    }
    state.counters["peak_rss_mb"] = peak;
    state.SetLabel(goal);
}

// Fork to the first line the game answers to a one-frame step; nothing but
// the answer is timed: the process ends after stdin closes, untimed.
double SecondsToFirstHeadlessFrame() {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) return -1.0;
    std::signal(SIGPIPE, SIG_IGN);  // a game that died early is an error, not our end
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        close(toGame[1]);
        close(fromGame[0]);
        if (!freopen("/dev/null", "w", stderr)) _exit(126);
        execl(REVLINE_BINARY, REVLINE_BINARY, "--headless", "--automation",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    const char step[] = "{\"cmd\":\"step\",\"frames\":1}\n";
    bool answered =
        write(toGame[1], step, sizeof step - 1) == static_cast<ssize_t>(sizeof step - 1);
    std::string line;
    char c = 0;
    while (answered && read(fromGame[0], &c, 1) == 1 && c != '\n') line += c;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    close(toGame[1]);
    close(fromGame[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    const bool ok =
        line.find("\"ok\":true") != std::string::npos && WIFEXITED(raw) && WEXITSTATUS(raw) == 0;
    return ok ? seconds : -1.0;
}

// One timed start per iteration; `start` gives its seconds, or a negative number when it failed.
void TimeStarts(benchmark::State& state, double (*start)(), const char* failure, const char* goal) {
    for (auto _ : state) {
        const double seconds = start();
        if (seconds < 0.0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(goal);
}

void BM_StartToFirstHeadlessFrame(benchmark::State& state) {
    TimeStarts(state, SecondsToFirstHeadlessFrame, "the game did not answer its first step",
               "goal: <= 40 ms");
}
BENCHMARK(BM_StartToFirstHeadlessFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// Fork to the game's "the first frame is on screen" line on its standard error;
// the rest of the run (one frame, then the shut-down) is untimed.
double SecondsToFirstPresentedFrame() {
    const std::string& profile = bench::ProfileDir();  // made here, not in the child
    int fromGame[2];
    if (pipe(fromGame) != 0) return -1.0;
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dup2(fromGame[1], 2);
        close(fromGame[0]);
        if (!freopen("/dev/null", "w", stdout)) _exit(126);
        execl(REVLINE_BINARY, REVLINE_BINARY, "--frames", "1", "--no-vsync", "--dev-logs",
              "--profile", profile.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fromGame[1]);
    std::string line;
    double seconds = -1.0;
    char c = 0;
    while (read(fromGame[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (seconds < 0.0 && line.find("the first frame is on screen") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        line.clear();
    }
    close(fromGame[0]);
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) && WEXITSTATUS(raw) == 0 ? seconds : -1.0;
}

void BM_StartToFirstPresentedFrame(benchmark::State& state) {
    TimeStarts(state, SecondsToFirstPresentedFrame,
               "the game did not say its first frame was on screen",
               "goal: <= 300 ms (software GL)");
}
BENCHMARK(BM_StartToFirstPresentedFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The same run to its exit, shut-down included: no goal of its own.
void BM_OneWindowFrameToExit(benchmark::State& state) {
    Measure(state,
            {REVLINE_BINARY, "--frames", "1", "--no-vsync", "--profile", bench::ProfileDir()}, true,
            "goal: none of its own (the start to the first presented frame is above)");
}
BENCHMARK(BM_OneWindowFrameToExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PeakRssHeadlessRace(benchmark::State& state) {
    Measure(state, {REVLINE_BINARY, "--headless", "--autoplay", "--levels", "6", "--seed", "1"},
            false, "goal: peak_rss_mb <= 24");
}
BENCHMARK(BM_PeakRssHeadlessRace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Two seconds of the start screen in the window, drawn and presented.
void BM_PeakRssWindow(benchmark::State& state) {
    Measure(state,
            {REVLINE_BINARY, "--frames", "120", "--no-vsync", "--fps-cap", "0", "--profile",
             bench::ProfileDir()},
            true, "goal: peak_rss_mb <= 120");
}
BENCHMARK(BM_PeakRssWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// What `cmake --install` (and so the package) puts on disk, summed file by file.
void BM_InstalledSize(benchmark::State& state) {
    const fs::path prefix = fs::path(bench::ProfileDir()) / "installed";
    double megabytes = 0.0;
    for (auto _ : state) {
        fs::remove_all(prefix);
        Run r = Spawn({REVLINE_CMAKE, "--install", REVLINE_BUILD_DIR, "--prefix", prefix.string()},
                      false);
        if (r.status != 0) {
            state.SkipWithError("cmake --install failed");
            return;
        }
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::recursive_directory_iterator(prefix))
            if (e.is_regular_file()) bytes += e.file_size();
        megabytes = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
    state.counters["installed_mb"] = megabytes;
    state.SetLabel("goal: installed_mb <= 8");
}
BENCHMARK(BM_InstalledSize)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
