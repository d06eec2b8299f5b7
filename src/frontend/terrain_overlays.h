#pragma once
// Water and ice on the wheel levels' roads: each terrain stretch (the race's
// trigger box tagged "waterarea" or "ıcearea") is drawn as a surface on the
// road, water rippling and edged with foam, ice pale and glazed, with a sign
// at the roadside before it, so a player sees the change coming.
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/math/vector3.h"
#include "frontend/render_frame.h"
#include "frontend/scene_collector.h"

namespace frontend {

enum class TerrainKind { Water, Ice };

// The kind a stretch tag names; false for the road's own stretches ("normalarea")
// and anything else.
bool TerrainKindOf(std::string_view tag, TerrainKind& kind);

// A stretch `width` × `length` metres in the marker's space, centred on the
// origin at road height: the surface (uv in metres / 4) and its edges.
MeshGeometry BuildTerrainSurface(TerrainKind kind, float width, float length);

class TerrainOverlays final : public SceneDresser {
  public:
    void Dress(engine::World& world, RenderFrame& frame, SceneCollector& collector) override;

  private:
    std::shared_ptr<const MeshGeometry> Surface(TerrainKind kind, float width, float length);
    std::map<std::pair<int, std::pair<long, long>>, std::shared_ptr<const MeshGeometry>> surfaces_;
    std::shared_ptr<const MeshGeometry> waterSign_, iceSign_;
};

}  // namespace frontend
