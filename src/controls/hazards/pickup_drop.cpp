/*
 * Puts a pickup together on two levels: a root that carries the tag, position, body, box and
 * landing control, and a "Model" child that holds the drawn parts. Drop() has BuildShape() make
 * the parts before the physics, because the size it returns is what the collider is fitted to. The
 * road queries keep no state; RoadOf() gives the transform that OnPlayerLane() and the first
 * RoadBoundsSize() take, and both accept its null result.
 */
#include "controls/hazards/pickup_drop.h"

#include <memory>

#include "content/road_mesh.h"
#include "controls/hazards/key_collison_control.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Light enough that a pickup landing on a car does not move it.
constexpr float kPickupMassKg = 0.05f;

// The mesh comes in by value and is moved into a shared pointer, so each part has its own, while
// the one material is shared by pointer between all parts of a shape. Position and angles are
// relative to `parent`.
void Part(GameObject* parent, const char* name, engine::Mesh mesh, Vector3 position,
          Vector3 eulerDegrees, const std::shared_ptr<engine::Material>& material) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(eulerDegrees);
    go->AddComponent<engine::MeshFilter>()->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// A coin stands on its edge facing the car; the key is a ring, a shaft and two teeth.
// Returns the size of the volume the pickup is met in.
Vector3 BuildShape(GameObject* root, const content::PickupRecord& r) {
    auto paint = std::make_shared<engine::Material>("Standard");
    paint->name = "Pickup_" + r.shape;
    paint->SetColor(r.color);
    // Every measure below is a fraction of the record's size, counted up from the root's origin,
    // so a shape scales as a whole and its foot stays near y = 0.
    const float s = r.size;
    if (r.shape == "key") {
        Part(root, "Ring", engine::Mesh::Cylinder(0.22f * s, 0.08f * s, 10), {0, 0.72f * s, 0},
             {90, 0, 0}, paint);
        Part(root, "Shaft", engine::Mesh::Box({0.09f * s, 0.55f * s, 0.08f * s}), {0, 0.3f * s, 0},
             {}, paint);
        Part(root, "Tooth0", engine::Mesh::Box({0.16f * s, 0.07f * s, 0.08f * s}),
             {0.1f * s, 0.1f * s, 0}, {}, paint);
        Part(root, "Tooth1", engine::Mesh::Box({0.12f * s, 0.07f * s, 0.08f * s}),
             {0.08f * s, 0.22f * s, 0}, {}, paint);
        // The ring's top is at 0.72 + 0.22 = 0.94 of the size, just inside the 0.95 height. The
        // depth of 0.3 is well over the 0.08 drawn.
        return {0.5f * s, 0.95f * s, 0.3f * s};
    }
    // An unknown shape is reported but still yields a pickup, so BuildShape() has a usable volume
    // to return in each case.
    if (r.shape != "coin")
        engine::Log::Error("HAZARDS",
                           "{}: pickup shape \"{}\" is neither \"coin\" nor \"key\"; "
                           "drawn as a coin",
                           r.source, r.shape);
    Part(root, "Disc", engine::Mesh::Cylinder(0.5f * s, 0.12f * s, 14), {0, 0.5f * s, 0},
         {90, 0, 0}, paint);
    return {s, s, 0.3f * s};
}

}  // namespace

GameObject* PickupDrop::Drop(const content::PickupRecord& record, Vector3 position) {
    // Held until the function returns, so the landing control's `rb` and `bxcollider` are assigned
    // while the scope is still open.
    engine::World::BuildScope build(engine::World::instance());
    GameObject* go = GameObject::Create(record.name);
    go->tag = record.tag;
    go->transform()->SetPosition(position);
    GameObject* model = GameObject::Create("Model", go);
    const Vector3 volume = BuildShape(model, record);

    auto* body = go->AddComponent<engine::Rigidbody>();
    body->SetMass(kPickupMassKg);
    // A fall from up to 100 m reaches 44 m/s: without sweeping it would pass through the slab.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(volume);
    // The box is centred half its height up so that its bottom lies at the root's origin: a coin
    // of size 2 has its centre at y = 1 and spans 0 to 2.
    box->SetCenter({0.0f, volume.y * 0.5f, 0.0f});
    auto* landing = go->AddComponent<keyCollisonControl>();
    landing->rb = body;
    landing->bxcollider = box;
    return go;
}

bool PickupDrop::OnPlayerLane(const engine::Transform* roadPiece, Vector3 firstRoadPos) {
    if (!roadPiece) return false;
    const Vector3 p = roadPiece->position();
    return p.x == firstRoadPos.x && p.y == firstRoadPos.y && p.z == firstRoadPos.z;
}

engine::Transform* PickupDrop::RoadOf(const engine::Transform* spawner) {
    return spawner ? spawner->parent() : nullptr;
}

Vector3 PickupDrop::RoadBoundsSize(const engine::Transform* roadPiece) {
    const auto* filter =
        roadPiece ? roadPiece->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
    if (!filter || !filter->mesh) {
        engine::Log::Error("HAZARDS",
                           "spawner on '{}': the road piece has no road mesh to "
                           "scatter over",
                           roadPiece ? roadPiece->gameObject()->name : std::string("(none)"));
        return {};
    }
    // This is the size in the mesh's own space; the road object's scale is not applied.
    return filter->mesh->bounds().size();
}

// Needs no scene object: the vertices are all that is copied into a temporary mesh, since the
// bounds depend on nothing else.
Vector3 PickupDrop::RoadBoundsSize(const content::RoadPiece& piece) {
    engine::Mesh mesh;
    mesh.vertices = content::BuildRoadMesh(piece).vertices;
    return mesh.bounds().size();
}
