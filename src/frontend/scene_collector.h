#pragma once
// Reads the engine's render state into a RenderFrame: the main camera and
// its sky, the first directional light, fog and ambient light, every mesh
// renderer with its materials, particle systems as billboards, trails, and
// the camera's motion-blur switch. Reads only; the scene is never changed.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "frontend/render_frame.h"

namespace engine {
class World;
class Mesh;
class Material;
class ParticleSystem;
class GameObject;
}

namespace frontend {

class SceneCollector {
public:
    // Fills `frame` from the world as it is now.
    void Collect(engine::World& world, RenderFrame& frame);

    // Converts an engine material (a missing property keeps the default, silently).
    static DrawMaterial MaterialOf(const engine::Material& m);
    // How a particle system's particles look, from its object's name ("…smoke…", "…fire…").
    static void ParticleLook(const std::string& name, BillboardShape& shape, bool& additive);

    int cachedMeshes() const { return static_cast<int>(meshes_.size()); }

private:
    struct CachedMesh {
        std::weak_ptr<const engine::Mesh> mesh;
        uint64_t key = 0;
        uint64_t version = 0;
        MeshGeometry geometry;
    };
    const CachedMesh* Geometry(const std::shared_ptr<engine::Mesh>& mesh);
    void Visit(engine::GameObject* object, RenderFrame& frame);
    void AddParticles(const engine::ParticleSystem& ps, RenderFrame& frame);

    std::unordered_map<const engine::Mesh*, CachedMesh> meshes_;
    uint64_t nextKey_ = 1;
};

}  // namespace frontend
