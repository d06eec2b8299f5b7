/*
 * Turns the live engine scene into a flat RenderFrame of draw calls, billboards and trails.
 * Collect builds the frame for the screen: camera and light first, then a recursive walk of the
 * root objects, then the dressers. CollectPicture runs the same walk over a single stage. Engine
 * meshes pass through a cache that gives each one a key and a version, so a consumer can tell a
 * new mesh from a changed one. Their draw calls point into that cache, so a frame holds good only
 * until a later collection rebuilds or drops the entries it uses.
 */
#include "frontend/scene_collector.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/motion_blur.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "frontend/effects_particles.h"

namespace frontend {

using engine::Color;
using engine::Vector3;

namespace {

// On a miss `out` is left untouched, so a caller sets its default first and can ignore the result.
template <class Map>
bool Find(const Map& map, std::string_view key, typename Map::mapped_type& out) {
    auto it = map.find(key);
    if (it == map.end()) return false;
    out = it->second;
    return true;
}

// Shared by the fallback in DrawingCamera and by PictureCameras, so both drop a camera as soon as
// it or its object is marked for destruction.
bool Drawing(const engine::Camera* c) {
    return !c->destroyRequested() && !c->gameObject()->destroyRequested() &&
           c->gameObject()->activeInHierarchy();
}

// The camera that draws the screen: the main camera, else the lowest-depth enabled one;
// cameras that draw pictures are not candidates.
engine::Camera* DrawingCamera() {
    if (engine::Camera* c = engine::Camera::main(); c && c->targetTexture.empty()) return c;
    engine::Camera* best = nullptr;
    // The comparison is strict, so of equal depths the earlier camera wins: depths 1, 0, 0 pick
    // the second.
    for (engine::Camera* c : engine::Camera::allCameras())
        if (c->targetTexture.empty() && Drawing(c) && (!best || c->depth < best->depth)) best = c;
    return best;
}

// A stage is the whole hierarchy the camera sits in, found by climbing to its root. Collect
// compares these pointers with the world's roots to leave stages out.
engine::GameObject* StageOf(const engine::Camera& camera) {
    return camera.transform()->root()->gameObject();
}

// The background colour is stored first and stays in force unless a skybox material with usable
// colours replaces it.
void ReadCamera(const engine::Camera& cam, RenderFrame& frame) {
    const engine::Transform* t = cam.transform();
    frame.camera.position = t->position();
    frame.camera.rotation = t->rotation();
    frame.camera.fieldOfViewDeg = cam.fieldOfView;
    frame.camera.nearClip = cam.nearClipPlane;
    frame.camera.farClip = cam.farClipPlane;
    frame.camera.background = cam.backgroundColor;
    if (cam.clearFlags != engine::CameraClearFlags::Skybox) return;
    auto sky = cam.skyMaterial();
    if (!sky) return;
    Color top, bottom;
    bool hasTop = Find(sky->colors(), "_Color1", top),
         hasBottom = Find(sky->colors(), "_Color2", bottom);
    // One gradient colour is enough: the missing end takes the other's value, which gives a flat
    // sky. Only when both are absent does a plain _Color replace the background.
    if (hasTop || hasBottom) {
        frame.sky.enabled = true;
        frame.sky.top = hasTop ? top : bottom;
        frame.sky.bottom = hasBottom ? bottom : top;
    } else if (Color c; Find(sky->colors(), "_Color", c)) {
        frame.camera.background = c;
    }
}

// The first enabled directional light under `root` lights the frame; false when there is none.
bool ReadLight(engine::GameObject* root, RenderFrame& frame) {
    for (engine::Light* l : root->GetComponentsInChildren<engine::Light>()) {
        if (!l->enabled() || l->type != engine::LightType::Directional) continue;
        frame.light.direction = l->transform()->forward();
        frame.light.color = l->color;
        frame.light.intensity = l->intensity;
        return true;
    }
    return false;
}

// A changed mesh (rebuilt by its owner) is noticed by its counts, so a cheap check runs every
// frame.
uint64_t VersionOf(const engine::Mesh& m) {
    // Vertex count in the high half, index count in the low half: 24 vertices and 36 indices give
    // 24 * 2^32 + 36. An edit that keeps both counts keeps the version too, and Geometry then goes
    // on using its copy.
    return static_cast<uint64_t>(m.vertices.size()) << 32 ^
           static_cast<uint64_t>(m.triangles.size());
}

// Stable pseudo-random value in [0, 1) per particle, for confetti colours and spins.
float Hash01(uint64_t a, uint64_t b) {
    uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6));
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // The shift leaves 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24 and never rounds up to 1.
    return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace

// Starts from DrawMaterial's defaults and overwrites just the properties the material has.
DrawMaterial SceneCollector::MaterialOf(const engine::Material& m) {
    DrawMaterial d;
    const auto& colors = m.colors();
    const auto& floats = m.floats();
    Find(colors, "_Color", d.color);
    Find(colors, "_EmissionColor", d.emission);
    Find(colors, "_OutlineColor", d.outlineColor);
    // "_Outline" is a width; a colour of that name (some materials write one) sets the rim colour.
    Color outlineAsColor;
    if (!Find(floats, "_Outline", d.outline) && Find(colors, "_Outline", outlineAsColor))
        d.outlineColor = outlineAsColor;
    auto tex = m.textures().find("_MainTex");
    if (tex != m.textures().end()) {
        d.mainTexture = tex->second.texture;
        d.tiling = tex->second.scale;
        d.offset = tex->second.offset;
    }
    const std::string& shader = m.shader();
    d.unlit = shader.find("Unlit") != std::string::npos;
    // Any one of the three signs is enough. The renderer draws transparent materials in a later,
    // sorted pass without depth writes and gives them no outline.
    d.transparent = d.color.a < 0.999f || shader.find("Transparent") != std::string::npos ||
                    m.IsKeywordEnabled("_ALPHABLEND_ON");
    return d;
}

// The effects' own table is asked first; the keywords are a fallback for names it does not know,
// and a name matching neither gets a soft, non-additive look.
void SceneCollector::ParticleLook(const std::string& name, BillboardShape& shape, bool& additive) {
    if (effects::ParticleLook(name, shape, additive)) return;
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Keyword → look, first match wins; the names are the effects' resource names.
    struct Rule {
        const char* keyword;
        BillboardShape shape;
        bool additive;
    };
    // Order decides when a name holds several keywords: "NitroSparks" meets nitro before spark and
    // becomes a Flame.
    static constexpr Rule kRules[] = {
        {"smoke", BillboardShape::Soft, false},   {"dust", BillboardShape::Soft, false},
        {"snow", BillboardShape::Soft, false},    {"confetti", BillboardShape::Square, false},
        {"money", BillboardShape::Square, false}, {"coin", BillboardShape::Square, false},
        {"fire", BillboardShape::Flame, true},    {"flame", BillboardShape::Flame, true},
        {"nitro", BillboardShape::Flame, true},   {"backfire", BillboardShape::Flame, true},
        {"spark", BillboardShape::Spark, true},   {"wind", BillboardShape::Spark, true},
        {"speed", BillboardShape::Spark, true},   {"upgrade", BillboardShape::Spark, true},
    };
    for (const Rule& r : kRules)
        if (n.find(r.keyword) != std::string::npos) {
            shape = r.shape;
            additive = r.additive;
            return;
        }
    shape = BillboardShape::Soft;
    additive = false;
}

// Returns the cached copy of a mesh, rebuilt only when needed, or null when there is not even one
// triangle to draw. The pointer outlives later insertions, since an unordered_map does not move
// its elements when it grows.
const SceneCollector::CachedMesh* SceneCollector::Geometry(
    const std::shared_ptr<engine::Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.size() < 3) return nullptr;
    CachedMesh& c = meshes_[mesh.get()];
    uint64_t version = VersionOf(*mesh);
    // A new mesh at the address of a dead one gets a new key, so the GPU never reuses stale
    // buffers.
    if (c.key == 0 || c.mesh.expired() || c.mesh.lock() != mesh || c.version != version) {
        // The same mesh with new counts keeps its key and changes only its version, so the
        // renderer refills the buffers it already has instead of making new ones.
        if (c.key == 0 || c.mesh.lock() != mesh) c.key = nextKey_++;
        c.mesh = mesh;
        c.version = version;
        const size_t n = mesh->vertices.size();
        c.geometry.vertices.assign(n, {});
        for (size_t i = 0; i < n; ++i) {
            MeshVertex& v = c.geometry.vertices[i];
            v.position = mesh->vertices[i];
            // Normals and uvs may be shorter than the positions; the vertices beyond their end get
            // an upward normal and a zero uv.
            v.normal = i < mesh->normals.size() ? mesh->normals[i] : Vector3{0, 1, 0};
            v.uv = i < mesh->uv.size() ? mesh->uv[i] : engine::Vector2{};
        }
        c.geometry.indices.clear();
        // An index outside the vertex array becomes 0, so no triangle can read past the copied
        // vertices.
        for (int t : mesh->triangles)
            c.geometry.indices.push_back(
                t >= 0 && static_cast<size_t>(t) < n ? static_cast<uint32_t>(t) : 0u);
        // Drops an unfinished last triangle: 10 indices become 9.
        c.geometry.indices.resize(c.geometry.indices.size() / 3 * 3);
    }
    return &c;
}

// The call stores a raw pointer to the cached geometry, not a copy, which keeps draws cheap but
// ties them to the cache entry.
void SceneCollector::Add(RenderFrame& frame, const CachedMesh& mesh, const engine::Matrix4x4& model,
                         const DrawMaterial& material) {
    DrawCall call;
    call.meshKey = mesh.key;
    call.meshVersion = mesh.version;
    call.geometry = &mesh.geometry;
    call.model = model;
    call.material = material;
    frame.draws.push_back(std::move(call));
}

void SceneCollector::AddMesh(RenderFrame& frame, const std::shared_ptr<engine::Mesh>& mesh,
                             const engine::Matrix4x4& model, const DrawMaterial& material) {
    if (const CachedMesh* m = Geometry(mesh)) Add(frame, *m, model, material);
}

// Works like Geometry without copying: the draw points straight at the caller's data. Keys come
// from the same counter as mesh keys, so the two kinds cannot collide in the renderer's cache.
void SceneCollector::AddGeometry(RenderFrame& frame,
                                 const std::shared_ptr<const MeshGeometry>& geometry,
                                 const engine::Matrix4x4& model, const DrawMaterial& material) {
    if (!geometry || geometry->indices.empty()) return;
    GeneratedEntry& e = generated_[geometry.get()];
    // An expired entry locks to null and so differs from `geometry`, which gives new data at a
    // reused address a new key.
    if (e.key == 0 || e.geometry.lock() != geometry) {
        e.key = nextKey_++;
        e.geometry = geometry;
    }
    DrawCall call;
    call.meshKey = e.key;
    // The version can stay constant because generated geometry is never changed after it is handed
    // over.
    call.meshVersion = 1;
    call.geometry = geometry.get();
    call.model = model;
    call.material = material;
    frame.draws.push_back(std::move(call));
}

void SceneCollector::AddParticles(const engine::ParticleSystem& ps, RenderFrame& frame) {
    if (ps.particles().empty()) return;
    BillboardShape shape;
    bool additive;
    ParticleLook(ps.gameObject()->name, shape, additive);
    const bool local = ps.main.simulationSpace == engine::ParticleSystem::SimulationSpace::Local;
    engine::Matrix4x4 toWorld = ps.transform()->localToWorldMatrix();
    const uint64_t id = ps.GetInstanceID();
    int index = 0;
    for (const auto& p : ps.particles()) {
        Billboard b;
        // Local particles move with their system, so they are carried into world space here; the
        // others are already there.
        b.position = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        b.size = p.size;
        b.color = p.color;
        b.shape = shape;
        b.additive = additive;
        // Life runs from 0 at birth to 1 at the end. A lifetime of zero or less counts as
        // finished, which makes the particle fully transparent below. At life 0.5 the fade factor
        // is capped at 1; at 0.8 it is 0.6.
        float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        // Effects fade in their last third and flames shrink as they burn out; confetti
        // takes a colour of its own and spins.
        b.color.a *= std::min(1.0f, (1.0f - life) * 3.0f);
        // A flame ends at 40% of its size.
        if (shape == BillboardShape::Flame) b.size *= 1.0f - 0.6f * life;
        // Smoke-like puffs grow to twice their size over their life.
        if (shape == BillboardShape::Soft && !additive) b.size *= 1.0f + life;
        if (shape == BillboardShape::Square) {
            float h = Hash01(id, static_cast<uint64_t>(index));
            // Only nearly white squares are tinted, so a colour set by the effect survives. The
            // faded alpha is carried over.
            if (p.color.r > 0.99f && p.color.g > 0.99f && p.color.b > 0.99f) {
                Color tint = Color::HSVToRGB(h, 0.75f, 1.0f);
                b.color = {tint.r, tint.g, tint.b, b.color.a};
            }
            // The hash sets both the starting angle and the direction of the spin, at one and a
            // half turns per unit of age.
            b.rotationDeg = h * 360.0f + p.age * 540.0f * (h > 0.5f ? 1 : -1);
            b.size *= 0.5f;
        }
        // Runs last, so it sees the finished billboard and can override anything set above.
        effects::AgeParticle(ps.gameObject()->name, life, b);
        frame.billboards.push_back(b);
        ++index;
    }
}

// Walks depth first. An inactive or dying object ends the walk there, so its children are not
// visited either.
void SceneCollector::Visit(engine::GameObject* go, RenderFrame& frame) {
    if (!go->activeInHierarchy() || go->destroyRequested()) return;
    for (const auto& component : go->components()) {
        engine::Component* c = component.get();
        if (c->destroyRequested() || !c->enabled()) continue;
        if (auto* r = dynamic_cast<engine::MeshRenderer*>(c)) {
            auto* filter = go->GetComponent<engine::MeshFilter>();
            const CachedMesh* mesh = filter ? Geometry(filter->mesh) : nullptr;
            // Without usable geometry the drawers are not asked at all.
            if (!mesh) continue;
            engine::Matrix4x4 model = go->transform()->localToWorldMatrix();
            // More materials than sub-meshes draw the mesh again with each, as extra passes.
            for (const auto& material : r->sharedMaterials()) {
                // The first drawer that returns true takes this material alone; the renderer's
                // other materials are still offered in turn. An empty slot skips the drawers and
                // draws with default values.
                bool drawn = false;
                if (material)
                    for (MaterialDrawer* d : drawers_)
                        if ((drawn = d->Draw(*material, model, frame, *this))) break;
                if (!drawn)
                    Add(frame, *mesh, model, material ? MaterialOf(*material) : DrawMaterial{});
            }
        } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c)) {
            AddParticles(*ps, frame);
        } else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(c)) {
            // A ribbon needs two points to have a direction.
            if (trail->positionCount() < 2) continue;
            TrailRibbon ribbon;
            for (const auto& p : trail->points())
                ribbon.points.push_back({p.position, trail->WidthAt(p.age), trail->ColorAt(p.age)});
            frame.trails.push_back(std::move(ribbon));
        }
    }
    for (engine::Transform* child : go->transform()->children()) Visit(child->gameObject(), frame);
}

void SceneCollector::Collect(engine::World& world, RenderFrame& frame) {
    // Starting from a fresh frame keeps draws and settings of the previous one from leaking in.
    frame = RenderFrame{};
    // Scene-wide look.
    frame.fog.enabled = engine::RenderSettings::fog;
    frame.fog.color = engine::RenderSettings::fogColor;
    frame.fog.start = engine::RenderSettings::fogStartDistance;
    frame.fog.end = engine::RenderSettings::fogEndDistance;
    frame.light.ambient = engine::RenderSettings::ambientLight;

    engine::Camera* cam = DrawingCamera();
    sceneHasCamera_ = cam != nullptr;
    if (cam) {
        ReadCamera(*cam, frame);
        if (auto* blur = cam->GetComponent<engine::MotionBlur>(); blur && blur->active)
            frame.motionBlur = std::clamp(blur->intensity, 0.0f, 1.0f);
    }

    // Stages belong to the cameras that draw pictures of them.
    std::vector<engine::GameObject*> stages;
    // Gathered before any root is read, since both the light search and the walk must skip these
    // roots.
    for (engine::Camera* picture : PictureCameras()) stages.push_back(StageOf(*picture));
    auto onStage = [&stages](engine::GameObject* root) {
        return std::find(stages.begin(), stages.end(), root) != stages.end();
    };
    bool lit = false;
    for (engine::GameObject* root : world.roots())
        if (!lit && !onStage(root)) lit = ReadLight(root, frame);
    sceneHasLight_ = lit;
    if (!lit) frame.light.intensity = 0.0f;  // ambient only, as an unlit scene looks

    for (engine::GameObject* root : world.roots())
        if (!onStage(root)) Visit(root, frame);
    // Dressers come after the walk and before the clean-up, so the meshes they add are cached like
    // the rest.
    for (SceneDresser* d : dressers_) d->Dress(world, frame, *this);

    // Forget meshes nobody holds any more.
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second.mesh.expired() ? meshes_.erase(it) : std::next(it);
    // Without this the map would grow with every piece of geometry ever generated.
    for (auto it = generated_.begin(); it != generated_.end();)
        it = it->second.geometry.expired() ? generated_.erase(it) : std::next(it);
}

std::vector<engine::Camera*> SceneCollector::PictureCameras() {
    std::vector<engine::Camera*> out;
    for (engine::Camera* c : engine::Camera::allCameras())
        if (!c->targetTexture.empty() && Drawing(c)) out.push_back(c);
    return out;
}

// Leaves the sceneHasCamera and sceneHasLight answers as the last Collect set them.
void SceneCollector::CollectPicture(const engine::Camera& camera, RenderFrame& frame) {
    frame = RenderFrame{};
    frame.picture = true;
    frame.light.ambient = engine::RenderSettings::ambientLight;
    ReadCamera(camera, frame);
    // A missing size leaves the frame's default ratio and also avoids a division by zero.
    if (camera.targetSize.x > 0.0f && camera.targetSize.y > 0.0f)
        frame.widthOverHeight = camera.targetSize.x / camera.targetSize.y;
    engine::GameObject* stage = StageOf(camera);
    // A stage without a light of its own is lit by the frame's default light.
    ReadLight(stage, frame);
    Visit(stage, frame);
}

}  // namespace frontend
