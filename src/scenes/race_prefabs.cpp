#include "scenes/race_prefabs.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/prefab.h"
#include "scenes/progress_ui.h"

using namespace engine;

namespace {

// A mesh part with its own material, a child of `parent` at local `position`.
GameObject* Part(const char* name, GameObject* parent, Mesh mesh, Vector3 position,
                 std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

std::shared_ptr<Material> Flat(const char* name, Color color, const char* texture = nullptr) {
    auto m = std::make_shared<Material>("Standard");
    m->name = name;
    m->SetColor(color);
    if (texture) m->SetMainTexture(texture);
    return m;
}

// Local x of the marker parts before the finish line is moved: with no
// rivals the spawner shifts the line by +7.1, which puts them over lane 0.
constexpr float kMarkerX = -7.1f;

// The finish line: part 0 is the chequered strip across every lane the
// spawner's shifts can put under it, parts 1 to 3 the gate over the player's
// lane (the spawner moves them to world x = 0).
GameObject* BuildFinishLine(GameObject* parent) {
    GameObject* line = GameObject::Create("FinishLine", parent);
    auto chequer = Flat("FinishLine", Color::white(), "Other/FinishLine");
    Part("Base", line, Mesh::Box({17.0f, 0.04f, 1.6f}), {-6.0f, 0.03f, 0.0f}, chequer);

    auto paint = Flat("FinishGate", Color(0.95f, 0.2f, 0.2f));
    GameObject* gate = GameObject::Create("Gate", line);
    gate->transform()->SetLocalPosition({kMarkerX, 0.0f, 0.0f});
    Part("PoleLeft", gate, Mesh::Cylinder(0.12f, 4.4f, 10), {-2.7f, 2.2f, 0.0f}, paint);
    Part("PoleRight", gate, Mesh::Cylinder(0.12f, 4.4f, 10), {2.7f, 2.2f, 0.0f}, paint);

    GameObject* banner = GameObject::Create("Banner", line);
    banner->transform()->SetLocalPosition({kMarkerX, 0.0f, 0.0f});
    Part("Cloth", banner, Mesh::Box({5.6f, 0.9f, 0.1f}), {0.0f, 4.2f, 0.0f},
         Flat("FinishBanner", Color::white(), "Other/FinishBanner"));

    GameObject* sparks = GameObject::Create("Sparks", line);
    sparks->transform()->SetLocalPosition({kMarkerX, 4.6f, 0.0f});
    auto* fx = sparks->AddComponent<ParticleSystem>();
    fx->main.playOnAwake = false;
    fx->main.looping = false;
    fx->main.duration = 1.5f;
    fx->main.startLifetime = 1.2f;
    fx->main.startSpeed = 6.0f;
    fx->main.startSize = 0.25f;
    fx->main.gravityModifier = 0.6f;
    fx->emission.rateOverTime = 0.0f;
    fx->emission.bursts.push_back({0.0f, 40});
    return line;
}

// A circle of the level strip; the panel sets its picture and size.
GameObject* BuildLevelCircleKnob(GameObject* parent) {
    RectTransform* knob = RectTransform::Create("LevelCircleKnob", parent);
    knob->SetSizeDelta({110, 110});
    auto* image = knob->gameObject()->AddComponent<Image>();
    image->preserveAspect = true;
    image->raycastTarget = false;
    return knob->gameObject();
}

// The ground under a lane: a lane-wide strip just below the road's slab.
GameObject* BuildGroundPlane(GameObject* parent) {
    GameObject* plane = GameObject::Create("Plane", parent);
    Part("Ground", plane, Mesh::Plane(5.0f, 1400.0f, 1, 8), {0.0f, -0.6f, 600.0f},
         Flat("Ground", Color(0.93f, 0.95f, 0.98f), "Chrismas/Snow"));
    return plane;
}

}  // namespace

void RegisterRacePrefabs() {
    Prefabs::Register("Other/FinishLine", BuildFinishLine);
    RegisterProgressRow();
    Prefabs::Register("Other/LevelCircleKnob", BuildLevelCircleKnob);
    Prefabs::Register("Chrismas/Plane", BuildGroundPlane);
}
