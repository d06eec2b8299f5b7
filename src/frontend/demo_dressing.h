#pragma once
// Looks for the physics demo ("Road", "Ramp", "DemoCar" with its wheels),
// which is built from colliders alone: boxes and wheels drawn from the
// colliders' sizes and poses, grass around the road, and, when the scene has
// no camera or light of its own, a chase view behind the car under a
// daylight sky. Objects that have a renderer of their own are left to it.
#include <memory>

#include "frontend/scene_collector.h"

namespace engine {
class Mesh;
}

namespace frontend {

class DemoDressing final : public SceneDresser {
  public:
    DemoDressing();
    void Dress(engine::World& world, RenderFrame& frame, SceneCollector& collector) override;

  private:
    std::shared_ptr<engine::Mesh> cube_, wheel_, hubBar_, strip_, grass_;
};

}  // namespace frontend
