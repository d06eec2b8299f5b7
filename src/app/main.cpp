// revline: the game in a window, or headless for tests, bots and benchmarks.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app/automation.h"
#include "app/game_app.h"
#include "app/options.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace {

// Settings and remote files are checked before anything starts, so a typo
// is one clear line and exit status 2, not a half-started game.
bool CheckJsonFile(const std::string& path, const char* what) {
    if (path.empty()) return true;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "revline: cannot read %s file '%s'\n", what, path.c_str());
        return false;
    }
    app::Json j = app::Json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::fprintf(stderr, "revline: %s file '%s' is not a JSON object\n", what, path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (int status = app::ParseOptions(argc, argv, options); status >= 0) return status;
    if (!CheckJsonFile(options.settingsFile, "settings") || !CheckJsonFile(options.remoteFile, "remote")) return 2;
    if (!options.clock.empty()) {
        std::string error;
        auto moment = engine::Device::ParseLocalTime(options.clock, &error);
        if (!moment) {
            std::fprintf(stderr, "revline: --clock '%s': %s\n", options.clock.c_str(), error.c_str());
            return 2;
        }
        engine::Device::SetClock(*moment);
    }
    engine::Log::SetStderrLevel(options.devLogs ? engine::LogLevel::Debug : engine::LogLevel::Warning);

    if (!options.headless) {
        std::fprintf(stderr, "revline: no window in this build yet; run with --headless\n");
        return 2;
    }
    app::GameApp game(options);
    game.Boot();
    if (options.automation) {
        app::Automation automation;
        app::BindCommands(automation, game);
        automation.Run(std::cin, std::cout);
        return 0;
    }
    game.Step(options.frames.value_or(0));
    return 0;
}
