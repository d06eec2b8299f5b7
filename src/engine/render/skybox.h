#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

// A camera's own sky: while enabled and holding a material, the camera on the
// same object draws it instead of RenderSettings::skybox (country environments).
class Skybox : public Behaviour {
  public:
    std::shared_ptr<Material> material;
};

}  // namespace engine
