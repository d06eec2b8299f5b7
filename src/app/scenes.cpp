#include "app/demo_scene.h"
#include "app/game_app.h"
#include "scenes/event_scene.h"
#include "scenes/race_scene.h"

namespace app {

namespace {
// Build order: the race first, the timed event next to it; the engine demo after them, for the
// front end and the protocol's own tests.
const std::vector<std::pair<const char*, engine::World::SceneBuilder>>& Scenes() {
    static const std::vector<std::pair<const char*, engine::World::SceneBuilder>> scenes{
        {"race", BuildRaceScene},
        {"event", BuildEventScene},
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
