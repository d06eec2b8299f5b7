#pragma once
// The application around the World: boot, frame stepping, restart, and the
// hooks through which game subsystems answer the automation protocol.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/automation.h"
#include "app/options.h"
#include "app/telemetry.h"
#include "engine/core/world.h"
#include "engine/store/data_paths.h"

namespace app {

// Subsystems that exist fill these in; a command whose hook is empty answers
// with an error naming what is missing.
struct GameHooks {
    std::function<Json()> state;                            // game-specific fields of `state`
    std::function<std::optional<std::string>()> gameState;  // LevelManager's state name
    std::function<Json(const Json&)> shift, screenshot, layout;
};

class GameApp {
  public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit GameApp(Options options);
    ~GameApp();

    // Creates the World, registers the scenes and loads the first one.
    void Boot();
    // Ends the World and resets every registered static, as a new process would start.
    void Shutdown();
    void Restart();

    engine::World& world() { return *world_; }
    const Options& options() const { return options_; }
    GameHooks& hooks() { return hooks_; }
    // Records every race of the running World (attached at Boot, detached at Shutdown).
    TelemetryRecorder& telemetry() { return telemetry_; }
    // Where the profile, outbox and caches live: --profile DIR or the XDG folders.
    engine::DataPaths paths() const;
    // The line shown to the player (Canvas/PlayerNotice) when the profile had to
    // be set aside or cannot be saved this session; empty otherwise.
    const std::string& playerNotice() const { return playerNotice_; }
    void Step(int frames);

  private:
    Options options_;
    TelemetryRecorder telemetry_;  // before world_: the world ends first
    std::unique_ptr<engine::World> world_;
    GameHooks hooks_;
    std::string playerNotice_;
    bool booted_ = false;
};

// Binds every protocol command to the application.
void BindCommands(Automation& automation, GameApp& game);

// The scenes in build order, and their names in that order.
void RegisterScenes(engine::World& world);
std::vector<std::string> SceneNames();

}  // namespace app
