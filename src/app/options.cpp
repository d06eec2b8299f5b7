#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "app/autoplay.h"
#include "app/telemetry.h"
#include "frontend/window.h"

namespace app {

int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Revline: a gear-shifting racing game", "revline"};
    cli.set_version_flag("--version", std::string("revline ") + REVLINE_VERSION);
    cli.add_flag("--headless", o.headless, "Run without a window, 1/60 s of simulated time per frame");
    cli.add_flag("--automation", o.automation, "Read JSON commands from stdin, answer on stdout (with --headless)");
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--frames", o.frames, "Headless: run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--profile", o.profileDir, "Folder for the profile, settings and screenshots");
    cli.add_option("--settings", o.settingsFile, "Settings file (JSON) over the shipped settings");
    cli.add_option("--remote", o.remoteFile, "Remote values (JSON object) instead of the remote service");
    cli.add_option("--clock", o.clock, "Device clock, local time such as 2021-03-01T12:00:00");
    cli.add_flag("--dev-logs", o.devLogs, "Print development logs");
    cli.add_flag("--validate-content", o.validateContent, "Check the content assets, print each violation, exit 1 on any");
    cli.add_option("--scene", o.scene, "Start in this scene: race (the game) or demo (the engine demo)");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    std::string windowed;
    cli.add_option("--windowed", windowed, "Window size in pixels, WxH (default 540x1170)")
        ->check([](const std::string& v) {
            int w, h;
            return frontend::ParseWindowSize(v, w, h) ? std::string() : "expected WxH such as 720x1560, got '" + v + "'";
        });
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_option("--fps-cap", o.fpsCap, "Frames per second at most (0: no cap)")->check(CLI::Range(0, 1000));
    cli.add_option(
        "--telemetry", o.telemetryFile,
        "Chart of the first race that ends (or of the race running at exit): FILE.svg or FILE.png");
    cli.add_flag("--events", o.printEvents, "Print the analytics outbox (one JSON line per event) and exit");
    cli.add_flag("--autoplay", o.autoplay, "Headless: the bot plays --levels and prints one line per race");
    std::string levels;
    cli.add_option("--levels", levels, "Autoplay: the levels to play, A-B or A (default 1)")
        ->check([](const std::string& v) {
            int a, b;
            std::string why;
            return ParseLevelRange(v, a, b, &why) ? std::string() : why;
        });
    cli.add_option("--strategy", o.autoplayStrategy, "Autoplay: when to shift up, green|early|late|never")
        ->check(CLI::IsMember({"green", "early", "late", "never"}));
    cli.add_option("--ads", o.autoplayAds, "Autoplay: take the ad choices, each ad finished|skipped|random")
        ->check(CLI::IsMember({"finished", "skipped", "random"}));
    cli.add_option("--attempts", o.autoplayAttempts, "Autoplay: losses on a level before its skip is taken")
        ->check(CLI::Range(1, 100));
    cli.add_option("--report", o.autoplayReport, "Autoplay: write the races as JSON to this file");
    cli.add_option("--snapshots", o.autoplaySnapshots,
                   "Autoplay: copy the profile to DIR/level-L before each level's first race");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "revline: %s (see --help)\n", e.what());
        return 2;
    }
    if (!windowed.empty()) frontend::ParseWindowSize(windowed, o.windowWidth, o.windowHeight);
    o.vsync = !noVsync;
    // Checked now, so a typo is not found when the race is over.
    if (!o.telemetryFile.empty()) {
        if (std::string problem = TelemetryPathProblem(o.telemetryFile); !problem.empty()) {
            std::fprintf(stderr, "revline: --telemetry '%s': %s\n", o.telemetryFile.c_str(),
                         problem.c_str());
            return 2;
        }
    }
    if (!levels.empty()) ParseLevelRange(levels, o.autoplayFirstLevel, o.autoplayLastLevel, nullptr);
    if (o.autoplay && (!o.headless || o.automation)) {
        std::fprintf(stderr, "revline: --autoplay needs --headless and no --automation\n");
        return 2;
    }
    if (o.automation && !o.headless) {
        std::fprintf(stderr, "revline: --automation needs --headless\n");
        return 2;
    }
    return -1;
}

}  // namespace app
