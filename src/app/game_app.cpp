#include "app/game_app.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "engine/math/random.h"

namespace app {

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() { Shutdown(); }

void GameApp::Boot() {
    if (options_.seed) engine::Random::InitState(*options_.seed);
    world_ = std::make_unique<engine::World>();
    RegisterScenes(*world_);
    if (world_->sceneCount() == 0) {
        engine::Log::Error("APP", "no scenes are registered");
        return;
    }
    world_->LoadSceneNow(0);
}

void GameApp::Shutdown() { world_.reset(); }

void GameApp::Restart() {
    Shutdown();
    engine::AppStatics::ResetAll();
    Boot();
}

void GameApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) world_->Frame(kFrameSeconds);
}

}  // namespace app
