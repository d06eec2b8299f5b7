/*
 * Builds one lane from a road piece: a root object with the surface mesh and its colliders, then
 * children for the ramp, confetti, finish blocks and markers. Build runs the helpers in order
 * inside one world build scope. The helpers place things in the road's local space, so the root's
 * position and rotation carry the whole lane. The meshes come ready-made from RoadGeometry and are
 * shared by pointer, so changing one changes every lane that uses it.
 */
#include "race/road_builder.h"

#include <algorithm>
#include <string>

#include "content/road_mesh.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "race/finish_block.h"
#include "race/race_screens.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kTextureRepeatMetres = 5.0f;  // the road texture repeats every 5 m along the road
constexpr float kTriggerHeight = 3.0f;        // m, terrain stretch volumes above the surface

// Texture coordinates are derived from position: u runs across the width and v along the length.
// On a road 4.6 m wide, x from -2.3 to 2.3 gives u from 0 to 1, and z = 12.5 gives v = 2.5, two
// and a half repeats.
std::shared_ptr<engine::Mesh> ToMesh(const content::RoadMesh& m, const char* name) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    mesh->vertices = m.vertices;
    mesh->triangles = m.triangles;
    float halfWidth = 0.0f;
    for (const Vector3& v : m.vertices) halfWidth = std::max(halfWidth, std::abs(v.x));
    // An empty mesh, or one with no width, falls back to 1 so the division below stays defined.
    const float width = halfWidth > 0.0f ? 2.0f * halfWidth : 1.0f;
    mesh->uv.reserve(m.vertices.size());
    for (const Vector3& v : m.vertices)
        mesh->uv.push_back({v.x / width + 0.5f, v.z / kTextureRepeatMetres});
    mesh->RecalculateNormals();
    return mesh;
}

void AddLook(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    go->AddComponent<engine::MeshFilter>()->mesh = mesh;
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// The mesh is passed on by copy, not moved, because the collider still reads its vertices
// afterwards.
void AddMesh(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
             std::shared_ptr<engine::Material> material) {
    AddLook(go, mesh, std::move(material));
    go->AddComponent<engine::MeshCollider>()->SetMesh(mesh->vertices, mesh->triangles);
}

// The road's solid: a box for each level slab, the slab's own triangles for a
// ramp. A wheel's ray and a pickup resting on the road meet a box far more
// cheaply than a triangle mesh, and a level slab is exactly its box.
void AddRoadColliders(GameObject* road, const content::RoadPiece& piece) {
    // Start of the current segment in road space; each segment begins where the one before it
    // ended.
    Vector3 at{};
    for (const content::RoadSegment& s : piece.surface) {
        // An exact test: a segment with the slightest rise or fall takes the mesh branch, since an
        // unrotated box cannot follow a slope.
        if (s.height == 0.0f) {
            auto* box = road->AddComponent<engine::BoxCollider>();
            // The centre lies half a thickness below the surface, so the box's top face is the
            // road. A level slab 20 long and 0.5 thick starting at y = 2, z = 40 is centred at y =
            // 1.75, z = 50.
            box->SetCenter({at.x, at.y - s.thickness * 0.5f, at.z + s.length * 0.5f});
            box->SetSize({s.width, s.thickness, s.length});
        } else {
            // The slab is built starting at the running point, so its vertices are already in road
            // space and the collider needs no offset.
            const content::RoadMesh slab = content::BuildRoadMesh({s}, at);
            road->AddComponent<engine::MeshCollider>()->SetMesh(slab.vertices, slab.triangles);
        }
        at.z += s.length;
        at.y += s.height;
    }
}

GameObject* Child(const std::string& name, GameObject* parent, Vector3 localPosition,
                  const std::string& tag = "Untagged") {
    GameObject* go = GameObject::Create(name, parent);
    go->tag = tag;
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

engine::BoxCollider* Box(GameObject* go, Vector3 size, bool trigger) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
}

// Two confetti effects per factor, at the two sides of the block that has it.
GameObject* BuildConfetti(const content::RoadPiece& piece, GameObject* road) {
    int topFactor = 0;
    for (const auto& b : piece.finishRamp.blocks) topFactor = std::max(topFactor, b.factor);
    GameObject* holder = Child("Confetti", road, {});
    // Two places per factor up to the highest, all starting at the road's end. With factors 1, 2
    // and 4 there are eight places, and the two of the absent factor 3 stay at the end. With no
    // blocks the list is empty and the holder has no children.
    std::vector<Vector3> places(static_cast<size_t>(2 * topFactor), RoadEndPoint(piece));
    for (size_t i = 0; i < piece.finishRamp.blocks.size(); ++i) {
        const int f = piece.finishRamp.blocks[i].factor;
        // A factor below 1 would index before the start of the list.
        if (f < 1) continue;
        Vector3 c = content::FinishBlockCentre(piece, static_cast<int>(i));
        const float side = piece.finishRamp.width * 0.5f;
        // Factor f owns entries 2f - 2 and 2f - 1, so factor 3 fills 4 and 5. If two blocks share
        // a factor, the later one decides the place.
        places[2 * f - 2] = {c.x - side, c.y, c.z};
        places[2 * f - 1] = {c.x + side, c.y, c.z};
    }
    for (size_t i = 0; i < places.size(); ++i) {
        GameObject* fx = Child("Confetti" + std::to_string(i), holder, places[i]);
        auto* ps = fx->AddComponent<engine::ParticleSystem>();
        // Nothing is emitted until something plays the effect; each play is then a single burst of
        // 60 particles, as the steady rate is zero and looping is off.
        ps->main.playOnAwake = false;
        ps->main.looping = false;
        ps->main.duration = 1.0f;
        ps->main.startLifetime = 2.0f;
        ps->main.startSpeed = 8.0f;
        ps->main.startSize = 0.15f;
        ps->main.gravityModifier = 0.5f;
        ps->main.simulationSpace = engine::ParticleSystem::SimulationSpace::World;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts.push_back({0.0f, 60});
        ps->shape.angle = 30.0f;
        ps->shape.radius = 0.2f;
        // Tips the emitter's forward axis 70 degrees towards up, so it points mostly skywards.
        fx->transform()->SetLocalRotation(engine::Quaternion::Euler({-70.0f, 0.0f, 0.0f}));
    }
    return holder;
}

void BuildFinishRamp(const content::RoadPiece& piece, const RoadGeometry& geometry,
                     GameObject* road) {
    GameObject* ramp = Child("FinishRamp", road, {});
    auto rampMaterial = std::make_shared<engine::Material>("Standard");
    rampMaterial->name = "FinishRamp";
    rampMaterial->SetMainTexture("Other/FinishRamp");
    AddMesh(ramp, geometry.ramp, rampMaterial);

    // Built before the blocks because each block keeps a pointer to this one shared holder, whose
    // children are ordered by factor.
    GameObject* confetti = BuildConfetti(piece, road);
    for (size_t i = 0; i < piece.finishRamp.blocks.size(); ++i) {
        const int factor = piece.finishRamp.blocks[i].factor;
        GameObject* go =
            Child("FinishBlock x" + std::to_string(factor), road,
                  content::FinishBlockCentre(piece, static_cast<int>(i)), "FinishBlock");
        Box(go, content::FinishBlockSize(piece, static_cast<int>(i)), true);
        auto* block = go->AddComponent<FinishBlock>();
        block->factor = factor;
        block->confettiMom = confetti;
    }
}

// Markers the hazard, pickup and terrain code finds by name and tag.
void BuildMarkers(const content::RoadPiece& piece, GameObject* road) {
    for (const auto& trap : piece.traps) Child(trap.name, road, trap.position, "Traps");
    for (const auto& spawner : piece.spawners) Child(spawner.kind, road, spawner.position);
    // Stretch volumes take the width of the first surface segment, with a fixed width for a piece
    // that has no surface.
    const float width = piece.surface.empty() ? 4.6f : piece.surface.front().width;
    for (const auto& s : piece.stretches) {
        // A stretch from z = 10 to 30 gets a volume 20 long centred at z = 20. It is raised by
        // half its height, so its underside meets the road surface at that middle point.
        const float mid = (s.zStart + s.zEnd) * 0.5f;
        GameObject* go = Child(
            s.tag, road,
            {0.0f, content::RoadSurfaceHeight(piece, mid) + kTriggerHeight * 0.5f, mid}, s.tag);
        // The minimum length keeps a stretch with equal or reversed ends from giving a flat or
        // negative box.
        Box(go, {width, kTriggerHeight, std::max(0.1f, s.zEnd - s.zStart)}, true);
    }
    // Barriers are solid, unlike the stretch volumes and finish blocks, which are triggers that
    // cars pass through.
    for (const auto& b : piece.barriers) Box(Child(b.tag, road, b.position, b.tag), b.size, false);
}

}  // namespace

RoadGeometry RoadGeometry::Of(const content::RoadPiece& piece) {
    return {ToMesh(content::BuildRoadMesh(piece), "Road"),
            ToMesh(content::BuildFinishRampMesh(piece), "FinishRamp")};
}

GameObject* RoadBuilder::Build(const content::RoadPiece& piece, const RoadGeometry& geometry,
                               std::shared_ptr<engine::Material> material, GameObject* parent,
                               Vector3 position) {
    // Built in one go: effects and colliders wake once the lane is complete.
    engine::World::BuildScope build(engine::World::instance());
    GameObject* road = GameObject::Create(piece.name, parent);
    road->tag = "Road";
    road->transform()->SetPosition(position);
    road->transform()->SetRotation(engine::Quaternion::Euler(piece.rotation));
    // Only the look is added here, as the solid comes from AddRoadColliders. Using AddMesh would
    // lay a second, triangle-mesh collider over the boxes.
    AddLook(road, geometry.road, std::move(material));
    AddRoadColliders(road, piece);
    BuildFinishRamp(piece, geometry, road);
    BuildMarkers(piece, road);
    RaceScreens::DressRoad(road, piece);
    return road;
}
