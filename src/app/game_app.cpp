#include "app/game_app.h"

#include "app/automation_json.h"
#include "app/player_notice.h"
#include "core/core_services.h"
#include "core/game_start_values_in_orvex.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/app_statics.h"
#include "engine/core/debug_panel.h"
#include "engine/core/log.h"
#include "engine/device/application.h"
#include "engine/device/device.h"
#include "engine/math/random.h"
#include "engine/render/render_settings.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui_system.h"
#include "publisher/settings.h"
#include "race/race_automation.h"
#include "services/local_notification_store.h"
#include "services/local_test_store.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {
    hooks_.state = [] { return RaceStateJson(RaceAutomation::State()); };
    hooks_.gameState = [] { return RaceAutomation::GameStateName(); };
    hooks_.shift = [](const Json& cmd) -> Json {
        int gear = RequireInt(cmd, "gear");
        std::string error = RaceAutomation::Shift(gear);
        if (error.rfind("shift: ", 0) == 0) error.erase(0, 7);  // the command adds its own name
        if (!error.empty()) throw CommandError(error);
        return {{"gear", gear}};
    };
}

GameApp::~GameApp() {
    Shutdown();
}

engine::DataPaths GameApp::paths() const {
    return options_.profileDir.empty() ? engine::DataPaths::FromEnvironment()
                                       : engine::DataPaths::Under(options_.profileDir);
}

void GameApp::Boot() {
    if (options_.seed) engine::Random::InitState(*options_.seed);
    engine::DebugPanelService::SetDevelopmentBuild(options_.dev);
    CoreStartOptions core;
    core.paths = paths();
    core.shippedSettings = std::filesystem::path(engine::Resources::root()) / "settings.json";
    core.userSettings = options_.settingsFile;
    core.remoteFile = options_.remoteFile;
    core.devLogs = options_.devLogs;
    core.automation = options_.automation;
    playerNotice_ = CoreServices::Start(core);
    // The store's receipts and the reminders live beside the profile, each in a file of its own.
    LocalTestStore::Install(
        LocalTestStore::Open(core.paths.data / "purchases.db", Settings::Current().products));
    auto reminders = LocalNotificationStore::Open(core.paths.data / "notifications.db");
    // Only the first start was opened from the reminder; a restart is a launch of its own.
    if (options_.openedFromNotification && !booted_)
        reminders->SetOpenedFrom(reminders->Find(*options_.openedFromNotification));
    LocalNotificationStore::Install(std::move(reminders));
    booted_ = true;
    world_ = std::make_unique<engine::World>();
    if (!options_.language.empty()) engine::Device::SetLanguage(options_.language);
    // Headless, the screen is whatever the run says; a window reports its own each frame.
    if (options_.headless && options_.screen) {
        const auto [w, h] = *options_.screen;
        engine::Device::SetScreen(w, h, engine::Device::dpi());
        world_->GetOrCreateSystem<engine::UiSystem>(engine::UiSystem::kOrder)
            .SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    }
    telemetry_.Attach(*world_);
    RegisterScenes(*world_);
    if (world_->sceneCount() == 0) {
        engine::Log::Error("APP", "no scenes are registered");
        return;
    }
    int first = options_.scene.empty() ? 0 : world_->SceneIndex(options_.scene);
    if (first < 0) {
        engine::Log::Error("APP", "no scene named '{}'; starting in '{}'", options_.scene,
                           world_->SceneName(0));
        first = 0;
    }
    // Once per run of the application, outside every scene: in a scene it
    // would set the interstitial clock back on each level.
    engine::GameObject* startValues = world_->CreateGameObject("GameStartValuesInOrvex");
    startValues->AddComponent<GameStartValuesInOrvex>();
    world_->DontDestroyOnLoad(startValues);
    world_->LoadSceneNow(first);
    // The profile was set aside or cannot be saved: the player is told on screen.
    if (!playerNotice_.empty()) PlayerNotice::Show(playerNotice_);
}

void GameApp::Shutdown() {
    if (!world_) return;
    telemetry_.Detach();
    world_.reset();
    // Closed like the profile, so a restart in the same process opens them again.
    LocalTestStore::Install(LocalTestStore::OpenInMemory(Settings::Current().products));
    LocalNotificationStore::Install(LocalNotificationStore::OpenInMemory());
    CoreServices::Stop();
}

void GameApp::Restart() {
    Shutdown();
    // What a new process would start without: the engine's own statics, the
    // loaded-asset cache (in-memory edits to assets last until the app ends)
    // and every game static registered with AppStatics. The device clock is
    // the device's, so it stays.
    engine::RenderSettings::Reset();
    engine::AudioListener::Reset();
    engine::Application::Reset();
    engine::Resources::ClearCache();
    engine::AppStatics::ResetAll();
    Boot();
}

void GameApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(kFrameSeconds);
}

}  // namespace app
