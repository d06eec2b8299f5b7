#pragma once
// The look of one environment on the race scene: the sky (the scene's or the
// camera's own), the fog, the road texture of every lane and whether the
// winter snow trail is due. Environment 0 is the level's own group; 1 to 9
// are the countries of the environment screen, 9 the winter one. The race
// start, the environment tiles and the environment popup all dress the scene
// through this one function, so a look cannot differ by who applied it.
#include <memory>

#include "engine/math/color.h"

namespace content {
struct MapPoolAssetCreate;
struct SkyMaterial;
}  // namespace content

namespace engine {
class Material;
class Skybox;
}  // namespace engine

struct EnvironmentLook {
    // What the scene holds that a look changes; any of them may be null
    // (a scene without a camera sky, a race with no road built yet).
    struct Targets {
        const content::MapPoolAssetCreate* mapPool = nullptr;
        engine::Material* road = nullptr;     // shared by every lane
        engine::Skybox* cameraSky = nullptr;  // the camera's own sky: countries
        bool chaseSky = false;                // a chase race keeps its own scene sky
    };

    // Applies environment `index` for `level`: the sky, fog and road, and
    // writes `ChrsimasTrailActive` (1 only for the winter environment). An
    // index outside 0..9, or a map pool too short for it, changes nothing
    // and returns false with a log line naming what is missing. Draws one
    // random number for every road chosen at random.
    static bool Apply(int index, int level, const Targets& targets);

    // The sky material the renderer draws for a map-pool sky.
    static std::shared_ptr<engine::Material> SkyMaterialOf(const content::SkyMaterial& sky);

    // A random road of the level's group (`roadTextures[2e]` or `[2e + 1]`): its
    // resource path, or empty when the pool has none for the group.
    static std::string RandomGroupRoad(int level, const content::MapPoolAssetCreate& pool);
};
