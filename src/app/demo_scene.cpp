#include "app/demo_scene.h"

#include "engine/core/game_object.h"

namespace app {

void BuildDemoScene(engine::World& world) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    engine::GameObject::Create("TapButton", canvas);
    engine::GameObject::Create("TapCount", canvas);
}

}  // namespace app
