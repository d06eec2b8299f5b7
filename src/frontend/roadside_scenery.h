#pragma once
// The world beside the race's road: ground out to the horizon, guard rails,
// street lamps, a band of trees, buildings, cacti or pines as the sky's
// environment suggests, hills far off, and a cheering crowd on stands at
// the finish. The road lanes (objects tagged "Road") set where it goes; it
// is built once per road layout into static meshes: the ground, the far
// hills, the two halves of the crowd, and the roadside in 60 m chunks of
// which only those near the camera are drawn (a handful of draws a frame).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "frontend/render_frame.h"
#include "frontend/scene_collector.h"

namespace frontend {

// The first six dress the level groups' skies; the rest are the countries' own
// (pumpkins and bare trees, ruins, a reef, a moonscape, a boulevard, surf).
enum class SceneryStyle {
    Meadow,
    City,
    Desert,
    Night,
    Winter,
    Coast,
    Halloween,
    Ruins,
    Reef,
    Moon,
    Boulevard,
    Surf
};

struct SceneryLayout {
    float xMin = -2, xMax = 2;   // the lanes' outer edges, world x
    float zMin = 0, zMax = 400;  // the road's start and end, world z
    float ground = -0.6f;        // world y of the ground beside the road
    float finishZ = 400;
    SceneryStyle style = SceneryStyle::Meadow;
    uint64_t Key() const;
};

struct SceneryChunk {
    float zMin = 0, zMax = 0;  // what the chunk holds lies between these (world z)
    MeshGeometry geometry;
};

struct SceneryMeshes {
    MeshGeometry ground, far, crowdA, crowdB;
    std::vector<SceneryChunk> chunks;  // along the road, in order
};

// Whether a chunk between zMin and zMax is worth drawing from a camera at z
// looking along +z (or not) that sees `range` metres.
bool ChunkInView(float zMin, float zMax, float cameraZ, bool lookingAhead, float range);

// The style a sky suggests: by its name's words first ("desert", "winter",
// "night", "london", "halloween"...), else by its colours (a dark sky is night, a warm
// horizon desert).
SceneryStyle SceneryStyleOf(const std::string& skyName, engine::Color top, engine::Color horizon);

// Deterministic: the same layout, the same meshes.
SceneryMeshes BuildScenery(const SceneryLayout& layout);

class RoadsideScenery final : public SceneDresser {
  public:
    void Dress(engine::World& world, RenderFrame& frame, SceneCollector& collector) override;

  private:
    uint64_t key_ = 0;
    SceneryStyle style_ = SceneryStyle::Meadow;
    struct Chunk {
        float zMin, zMax;
        std::shared_ptr<const MeshGeometry> geometry;
    };
    std::shared_ptr<const MeshGeometry> ground_, far_, crowdA_, crowdB_;
    std::vector<Chunk> chunks_;
    float finishZ_ = 0;
};

}  // namespace frontend
