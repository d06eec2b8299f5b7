#pragma once
// The world beside the race's road: ground out to the horizon, guard rails,
// street lamps, a band of trees, buildings, cacti or pines as the sky's
// environment suggests, hills far off, and a cheering crowd on stands at
// the finish. The road lanes (objects tagged "Road") set where it goes; it
// is built once per road layout into a few static meshes (ground, scenery,
// two halves of the crowd), so it costs four draws a frame.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "frontend/render_frame.h"
#include "frontend/scene_collector.h"

namespace frontend {

enum class SceneryStyle { Meadow, City, Desert, Night, Winter, Coast };

struct SceneryLayout {
    float xMin = -2, xMax = 2;   // the lanes' outer edges, world x
    float zMin = 0, zMax = 400;  // the road's start and end, world z
    float ground = -0.6f;        // world y of the ground beside the road
    float finishZ = 400;
    SceneryStyle style = SceneryStyle::Meadow;
    uint64_t Key() const;
};

struct SceneryMeshes {
    MeshGeometry ground, scenery, crowdA, crowdB;
};

// The style a sky suggests: by its name's words first ("desert", "winter",
// "night", "london"...), else by its colours (a dark sky is night, a warm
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
    std::shared_ptr<const MeshGeometry> ground_, scenery_, crowdA_, crowdB_;
};

}  // namespace frontend
