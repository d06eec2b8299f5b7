#include "app/demo_scene.h"
#include "app/game_app.h"
#include "scenes/race_scene.h"

namespace app {

namespace {
// Build order: the race first; the engine demo after it, for the front end and
// the protocol's own tests.
const std::vector<std::pair<const char*, engine::World::SceneBuilder>>& Scenes() {
    static const std::vector<std::pair<const char*, engine::World::SceneBuilder>> scenes{
        {"race", BuildRaceScene},
        {"demo", BuildDemoScene},
    };
    return scenes;
}
}  // namespace

void RegisterScenes(engine::World& world) {
    for (const auto& [name, builder] : Scenes()) world.AddScene(name, builder);
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const auto& scene : Scenes()) names.emplace_back(scene.first);
    return names;
}

}  // namespace app
