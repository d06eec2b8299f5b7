// revline: the game in a window, or headless for tests, bots and benchmarks.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/game_shortcuts.h"
#include "app/options.h"
#include "app/telemetry_chart.h"
#include "content/validate_content_command.h"
#include "controls/gear/shift_knob.h"
#include "controls/gear/shift_slot.h"
#include "core/automation_bridge.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/device/url_opener.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/store/profile_store.h"
#include "engine/ui/ui_system.h"
#include "frontend/front_end.h"
#include "frontend/generated_assets.h"
#include "presentation/localization/language_file.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_content.h"
#include "services/local_notification_store.h"

namespace {

// The game in a window: events, a frame of real elapsed time, draw; until closed.
int RunWindowed(app::GameApp& game, const app::Options& options) {
    frontend::FrontEndSettings settings;
    settings.window.width = options.windowWidth;
    settings.window.height = options.windowHeight;
    settings.window.fullscreen = options.fullscreen;
    settings.window.vsync = options.vsync;
    settings.window.fpsCap = options.fpsCap;
    settings.screenshotFolder = game.paths().screenshots();
    std::string error;
    auto frontEnd = frontend::FrontEnd::Create(settings, &error);
    frontend::DebugOverlay::RegisterText("Game state", [&game] {
        app::Json state{{"scene", game.world().activeScene().name}};
        if (game.hooks().state) state.update(game.hooks().state());
        return state.dump(2);
    });
    if (!frontEnd) {
        std::fprintf(stderr, "revline: cannot open the window: %s\n", error.c_str());
        return 1;
    }
    app::ShortcutDriver shortcuts;
    shortcuts.BindTo(frontEnd->input());
    frontEnd->chartOverlay().SetSource("Telemetry (F2)", [&game](int width, int height) {
        return app::TelemetryChart(game.telemetry().trace(), width, height, 1.0f);
    });
    frontEnd->input().Bind("Telemetry", [&overlay = frontEnd->chartOverlay()](bool pressed) {
        if (pressed) overlay.Toggle();
    });
    app::SetCurrentGearSlot([]() -> std::optional<int> {
        if (!ShiftKnob::instance || !ShiftKnob::instance->currentSmallCircle) return std::nullopt;
        return ShiftKnob::instance->currentSmallCircle->index;
    });
    // --frames in the window too: each frame is drawn and presented, then the
    // game quits (start-up and memory measurements of the window build).
    int framesLeft = options.frames.value_or(-1);
    bool presented = false;
    while (framesLeft != 0 && frontEnd->PollEvents(game.world()) &&
           !engine::Application::quitRequested()) {
        frontEnd->Frame(game.world());
        if (framesLeft > 0) --framesLeft;
        // The start-up benchmark times the process to this line.
        if (!presented) engine::Log::Info("START", "the first frame is on screen");
        presented = true;
    }
    return 0;
}

// `screenshot` under automation: the current frame drawn offscreen at the size
// the UI is laid out for (where taps land), the front end made on the first request.
// Where the player's car is on the screen while the race runs: its body (a
// box about 2 m wide, 1.5 m high and 4.5 m long) seen through the main camera.
std::optional<frontend::KeepClear> PlayerCarOnScreen() {
    const engine::Camera* camera = engine::Camera::main();
    const engine::UiSystem* ui = engine::UiSystem::Find();
    if (LevelManager::gameState != GameState::Normal || !Player::instance || !camera || !ui)
        return std::nullopt;
    const engine::Transform* car = Player::instance->transform();
    const engine::Vector2 screen = ui->screenSize();
    frontend::KeepClear box{"the player's car", 1e9f, 1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const engine::Vector3 local{i & 1 ? 1.0f : -1.0f, i & 2 ? 1.5f : 0.0f,
                                    i & 4 ? 2.25f : -2.25f};
        const engine::Vector3 p =
            camera->WorldToScreenPoint(car->TransformPoint(local), screen.x, screen.y);
        if (p.z <= 0) return std::nullopt;  // behind the camera: nothing to keep clear
        box.x0 = std::min(box.x0, p.x);
        box.x1 = std::max(box.x1, p.x);
        box.y0 = std::min(box.y0, screen.y - p.y);
        box.y1 = std::max(box.y1, screen.y - p.y);
    }
    return box;
}

void MakeOffscreen(std::unique_ptr<frontend::FrontEnd>& offscreen) {
    if (offscreen) return;
    frontend::FrontEndSettings settings;
    settings.window.hidden = true;
    settings.window.vsync = false;
    settings.audio = false;
    std::string error;
    offscreen = frontend::FrontEnd::Create(settings, &error);
    if (!offscreen) throw app::CommandError("no offscreen renderer: " + error);
}

void BindScreenshot(app::GameApp& game, std::unique_ptr<frontend::FrontEnd>& offscreen) {
    // `layout`: what the layout check finds wrong on the screen as it is now;
    // while the race runs the player's car must stay in view.
    game.hooks().layout = [&offscreen](const app::Json&) -> app::Json {
        MakeOffscreen(offscreen);
        std::vector<frontend::KeepClear> keep;
        if (std::optional<frontend::KeepClear> car = PlayerCarOnScreen()) keep.push_back(*car);
        frontend::LayoutReport report = offscreen->CheckLayout("Canvas/BannerArea", keep);
        app::Json kept = app::Json::array();
        for (const frontend::KeepClear& k : keep)
            kept.push_back({{"what", k.what}, {"box", {k.x0, k.y0, k.x1, k.y1}}});
        return {{"texts", report.texts}, {"problems", report.problems}, {"keptClear", kept}};
    };
    game.hooks().screenshot = [&game, &offscreen](const app::Json& cmd) -> app::Json {
        std::string file = app::RequireString(cmd, "file");
        MakeOffscreen(offscreen);
        int w = engine::Device::screenWidth(), h = engine::Device::screenHeight();
        if (engine::UiSystem* ui = engine::UiSystem::Find()) {
            w = static_cast<int>(ui->screenSize().x);
            h = static_cast<int>(ui->screenSize().y);
        }
        if (!offscreen->Screenshot(game.world(), file, w, h))
            throw app::CommandError("cannot write '" + file + "'");
        return {{"file", file}, {"width", w}, {"height", h}};
    };
}

// A fresh folder under the system's temporary one, removed with this object.
struct TemporaryProfile {
    std::filesystem::path path;
    bool Make() {
        std::string name =
            (std::filesystem::temp_directory_path() / "revline-headless-XXXXXX").string();
        if (!mkdtemp(name.data())) return false;
        path = name;
        return true;
    }
    ~TemporaryProfile() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// Why the profile file in `folder` could not be created or opened for writing;
// empty when it can. Asked before the game starts, so a headless run with an
// unusable --profile ends with this one line instead of a run that saves nothing.
std::string ProfileFolderProblem(const engine::DataPaths& paths) {
    std::error_code ec;
    std::filesystem::create_directories(paths.data, ec);
    if (ec) return "cannot create the folder " + paths.data.string() + ": " + ec.message();
    const std::filesystem::path file = paths.profile();
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write " + file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return {};
}

// `--notifications`: every scheduled reminder of the profile as one JSON line.
int PrintNotifications(const engine::DataPaths& paths) {
    const std::filesystem::path file = paths.data / "notifications.db";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "revline: no reminders: %s does not exist\n", file.c_str());
        return 1;
    }
    auto store = LocalNotificationStore::Open(file);
    for (const ScheduledNotification& n : store->Scheduled())
        std::cout << app::Json{{"id", n.id},
                               {"channel", n.channel},
                               {"title", n.title},
                               {"text", n.body},
                               {"fireTime", engine::Device::FormatLocalTime(n.fireTime)}}
                         .dump()
                  << "\n";
    return 0;
}

// Why `--opened-from-notification ID` names no reminder of this profile; empty when it does.
std::string OpenedFromProblem(const engine::DataPaths& paths, int id) {
    const std::filesystem::path file = paths.data / "notifications.db";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return "no reminder is scheduled in this profile";
    if (!LocalNotificationStore::Open(file)->Find(id))
        return "no reminder " + std::to_string(id) + " is scheduled in this profile";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (int status = app::ParseOptions(argc, argv, options); status >= 0) return status;
    // Checked by ParseOptions already.
    if (!options.clock.empty())
        engine::Device::SetClock(*engine::Device::ParseLocalTime(options.clock));
    engine::Log::SetStderrLevel(options.devLogs ? engine::LogLevel::Debug
                                                : engine::LogLevel::Warning);
    if (!options.assetsDir.empty()) engine::Resources::SetDefaultRoot(options.assetsDir);

    // Generated art and sounds are resources like any other: the content check
    // and the game both need them.
    frontend::RegisterGeneratedAssets();
    if (options.validateContent) {
        RaceContent::Install();
        // The race's own load registers the textures the map pool describes;
        // the check below must see them as the game does.
        (void)RaceContent::Check();
        const int status = content::RunValidateContent(engine::Resources::root(),
                                                       &RaceContent::ResourceExists, std::cout);
        // The language files: a fault shows English in its place, but it is a fault.
        const std::vector<std::string> languages = language_file::CheckShipped();
        for (const std::string& line : languages) std::cout << "LOCALIZATION: " << line << '\n';
        return languages.empty() ? status : 1;
    }
    if (options.printEvents) {
        app::GameApp game(options);
        return AutomationBridge::PrintOutbox(game.paths().data / "outbox.db", std::cout, std::cerr);
    }
    if (options.printNotifications) {
        app::GameApp game(options);
        return PrintNotifications(game.paths());
    }
    // A run without a window (tests, bots, benchmarks) starts on a fresh profile
    // unless it is given one: a temporary folder, gone when the run ends, so a
    // player's own progress is never touched.
    TemporaryProfile temporary;
    const bool profileGiven = !options.profileDir.empty();
    if (options.headless && !profileGiven) {
        if (!temporary.Make()) {
            std::fprintf(stderr, "revline: cannot make a temporary profile folder under %s\n",
                         std::filesystem::temp_directory_path().c_str());
            return 1;
        }
        options.profileDir = temporary.path.string();
    }
    app::GameApp game(options);
    // Without a window there is no browser to show the store page in.
    if (options.headless)
        engine::UrlOpener::SetOpener([](const std::string& url) {
            engine::Log::Info("APP", "headless run: the store page {} is not opened", url);
            return true;
        });
    if (options.headless && profileGiven) {
        if (std::string why = ProfileFolderProblem(game.paths()); !why.empty())
            return app::FlagError("--profile", options.profileDir,
                                  "a folder the game can keep its profile in", why);
    }
    if (options.openedFromNotification) {
        if (std::string why = OpenedFromProblem(game.paths(), *options.openedFromNotification);
            !why.empty())
            return app::FlagError("--opened-from-notification",
                                  std::to_string(*options.openedFromNotification),
                                  "the id of a scheduled reminder", why);
    }
    std::optional<app::TelemetryFile> telemetry;
    if (!options.telemetryFile.empty()) telemetry.emplace(game.telemetry(), options.telemetryFile);
    game.Boot();
    // Headless, a profile that cannot be written would let a bot or a test run
    // on and report success with nothing saved. The window tells the player instead.
    if (options.headless && !engine::Store::Current().persistent()) {
        const std::string why = engine::Store::Current().openError();
        if (profileGiven)
            return app::FlagError("--profile", options.profileDir,
                                  "a folder the game can keep its profile in", why);
        std::fprintf(stderr, "revline: cannot keep a profile in %s (%s)\n",
                     options.profileDir.c_str(), why.c_str());
        return 2;
    }
    int status = 0;
    if (!options.headless) {
        status = RunWindowed(game, options);
    } else if (options.autoplay) {
        status = app::RunAutoplayCommand(game, std::cout, std::cerr);
    } else if (options.automation) {
        std::unique_ptr<frontend::FrontEnd> offscreen;
        BindScreenshot(game, offscreen);
        app::Automation automation;
        app::BindCommands(automation, game);
        automation.Run(std::cin, std::cout);
    } else {
        game.Step(options.frames.value_or(0));
        // The race refused to build: a script must not read these frames as a game that ran.
        if (std::vector<std::string> violations = RaceContent::Check(); !violations.empty()) {
            std::fprintf(stderr,
                         "revline: the game content has %zu violation(s), so no race was built "
                         "(revline --validate-content lists them)\n",
                         violations.size());
            status = 1;
        }
    }
    if (telemetry) {
        if (std::string error = telemetry->Finish(); !error.empty()) {
            std::fprintf(stderr, "revline: --telemetry: %s\n", error.c_str());
            if (status == 0) status = 1;
        }
    }
    return status;
}
