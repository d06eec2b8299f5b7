#pragma once
// The managers the ad facade reads and the ad part of the race scene, nothing else.
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "scenes/ads_ui.h"

namespace services_test {

inline constexpr double kFrame = 1.0 / 60.0;

inline void BuildAdScene(engine::World& world) {
    engine::World::BuildScope build(world);
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
    engine::Canvas* canvas = engine::Canvas::Create("Canvas");
    canvas->gameObject()->AddComponent<engine::CanvasScaler>()->SetReferenceResolution(
        {1080, 1920});
    BuildAdsUi(canvas->gameObject());
}

}  // namespace services_test
