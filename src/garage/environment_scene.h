#pragma once
// The environment on screen, for the garage's environment screens: the one
// place that turns an environment index into the race scene's look (sky, fog,
// road, snow trail) and the unlock flags of the environments. Other screens
// that re-dress the race (the car shop) call Apply too.
#include <vector>

namespace content {
struct MapPoolAssetCreate;
}
namespace engine {
class Skybox;
}

class EnvironmentScene {
  public:
    static constexpr int kWinter = 9;       // the winter environment
    static constexpr int kSpecialCar = 33;  // the car environment 1 comes with

    // Applies environment `index` (0 the level's own, 1..9) to the race on
    // screen through `cameraSky` and `mapPool` (the level controller's when
    // null), then re-evaluates the snow trail. False when nothing changed.
    static bool Apply(int index, engine::Skybox* cameraSky = nullptr,
                      const content::MapPoolAssetCreate* mapPool = nullptr);
    // Only the camera's country sky of environment 1..9, switched on (the
    // popup's preview): road, fog and snow trail stay as they are.
    static bool ShowCountrySky(int index, engine::Skybox* cameraSky = nullptr,
                               const content::MapPoolAssetCreate* mapPool = nullptr);

    // Environment 0 is always open; the others by their "skyboxLocked_" flag.
    static bool IsUnlocked(int index);
    static void Unlock(int index);
    // The selection event's name of environment 0..9 ("default_environment"...).
    static const char* SelectionEvent(int index);
    // The environments still locked, 1..9 in order; 9 only while the winter event is on.
    static std::vector<int> Locked(bool winterEventOn);
};
