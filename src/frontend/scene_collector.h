#pragma once
// Reads the engine's render state into a RenderFrame: the main camera and
// its sky, the first directional light, fog and ambient light, every mesh
// renderer with its materials, particle systems as billboards, trails, and
// the camera's motion-blur switch. Reads only; the scene is never changed.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "frontend/render_frame.h"

namespace engine {
class Camera;
class World;
class Mesh;
class Material;
class ParticleSystem;
class GameObject;
}  // namespace engine

namespace frontend {

class SceneCollector;

// Adds what the scene shows but has no renderer for (a demo built from
// physics objects only); runs after the scene's own renderers are gathered.
class SceneDresser {
  public:
    virtual ~SceneDresser() = default;
    virtual void Dress(engine::World& world, RenderFrame& frame, SceneCollector& collector) = 0;
};

// Draws a renderer's mesh its own way when its material asks for a look the
// front end generates (a car model); false leaves the mesh to the collector.
class MaterialDrawer {
  public:
    virtual ~MaterialDrawer() = default;
    virtual bool Draw(const engine::Material& material, const engine::Matrix4x4& model,
                      RenderFrame& frame, SceneCollector& collector) = 0;
};

class SceneCollector {
  public:
    // Fills `frame` from the world as it is now, for the screen: the stages of the
    // cameras that draw pictures are left out.
    void Collect(engine::World& world, RenderFrame& frame);
    // Fills `frame` with what `camera` (one of PictureCameras) sees of its stage, the
    // objects under its root: no fog, no dressers, lit by the stage's own light.
    void CollectPicture(const engine::Camera& camera, RenderFrame& frame);
    // The enabled cameras that draw into pictures (Camera::targetTexture), in enable order.
    static std::vector<engine::Camera*> PictureCameras();
    // The dresser (not owned) runs at the end of every Collect.
    void AddDresser(SceneDresser* dresser) { dressers_.push_back(dresser); }
    // The drawer (not owned) is asked first about every material of every renderer.
    void AddMaterialDrawer(MaterialDrawer* drawer) { drawers_.push_back(drawer); }

    // Adds a draw of `mesh` (kept alive by the caller) for dressers.
    void AddMesh(RenderFrame& frame, const std::shared_ptr<engine::Mesh>& mesh,
                 const engine::Matrix4x4& model, const DrawMaterial& material);
    // Adds a draw of generated geometry (vertex colours kept); the caller keeps it alive
    // and never changes it.
    void AddGeometry(RenderFrame& frame, const std::shared_ptr<const MeshGeometry>& geometry,
                     const engine::Matrix4x4& model, const DrawMaterial& material);
    // Whether the last Collect found a camera in the scene.
    bool sceneHasCamera() const { return sceneHasCamera_; }
    bool sceneHasLight() const { return sceneHasLight_; }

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
    void Add(RenderFrame& frame, const CachedMesh& mesh, const engine::Matrix4x4& model,
             const DrawMaterial& material);

    std::unordered_map<const engine::Mesh*, CachedMesh> meshes_;
    struct GeneratedEntry {
        std::weak_ptr<const MeshGeometry> geometry;
        uint64_t key = 0;
    };
    std::unordered_map<const MeshGeometry*, GeneratedEntry> generated_;
    std::vector<SceneDresser*> dressers_;
    std::vector<MaterialDrawer*> drawers_;
    uint64_t nextKey_ = 1;
    bool sceneHasCamera_ = false, sceneHasLight_ = false;
};

}  // namespace frontend
