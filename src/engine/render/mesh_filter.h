#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

// The mesh an object draws with its MeshRenderer. Meshes are shared between
// objects (the lanes of one road piece hold the same mesh).
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
