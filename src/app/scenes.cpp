#include "app/demo_scene.h"
#include "app/game_app.h"

namespace app {

void RegisterScenes(engine::World& world) { world.AddScene("demo", BuildDemoScene); }

}  // namespace app
