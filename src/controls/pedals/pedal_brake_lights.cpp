/*
 * Finds a car's brake-lamp material by name, or builds two lamps with a new one, and switches its
 * emission colour. The material is the only link between the steps: whoever holds the pointer from
 * Find or Ensure passes it to Light, which needs neither the car nor the lamp objects.
 */
#include "controls/pedals/pedal_brake_lights.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using engine::Color;
using engine::Vector3;

namespace {

const Color kLampOn{1.0f, 0.0f, 0.0f, 1.0f};
const Color kLampOff{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

std::shared_ptr<engine::Material> PedalBrakeLights::Find(engine::GameObject* car) {
    if (!car) return nullptr;
    for (engine::MeshRenderer* r : car->GetComponentsInChildren<engine::MeshRenderer>(true))
        for (const auto& m : r->sharedMaterials())
            if (m && m->name == kMaterialName) return m;
    return nullptr;
}

std::shared_ptr<engine::Material> PedalBrakeLights::Ensure(engine::GameObject* car) {
    if (!car) return nullptr;
    // Reusing a material found by name keeps a repeated call from adding a second pair of lamps,
    // since the ones built below carry that same name.
    if (auto existing = Find(car)) return existing;
    auto material = std::make_shared<engine::Material>();
    material->name = kMaterialName;
    material->SetColor(Color{0.45f, 0.04f, 0.04f, 1.0f});
    material->SetColor("_EmissionColor", kLampOff);

    // The hull collider spans the body and cabin; the lamps sit in its lower
    // third, just behind its rear face, so they never touch anything.
    Vector3 centre{0.0f, 0.6f, 0.0f};
    Vector3 size{1.8f, 1.2f, 4.2f};
    if (auto* hull = car->GetComponent<engine::BoxCollider>()) {
        centre = hull->center();
        size = hull->size();
    }
    engine::GameObject* lamps = engine::GameObject::Create(kLampsName, car);
    // With the default hull, y = 0.6 - 0.24 = 0.36, z = 0 - 2.1 - 0.03 = -2.13 and x = 0.9 - 0.28
    // = 0.62, so the lamps sit at x -0.62 and 0.62. A hull narrower than 0.56 would make x
    // negative and swap the two sides.
    const float y = centre.y - size.y * 0.2f;
    const float z = centre.z - size.z * 0.5f - 0.03f;
    const float x = size.x * 0.5f - 0.28f;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* lamp = engine::GameObject::Create("Lamp" + std::to_string(i), lamps);
        lamp->transform()->SetLocalPosition(Vector3{i == 0 ? -x : x, y, z});
        lamp->AddComponent<engine::MeshFilter>()->mesh =
            std::make_shared<engine::Mesh>(engine::Mesh::Box(Vector3{0.36f, 0.14f, 0.05f}));
        auto* renderer = lamp->AddComponent<engine::MeshRenderer>();
        renderer->castShadows = false;
        // Both lamps take the same material object, so a single Light call changes the pair.
        renderer->SetSharedMaterial(material);
    }
    return material;
}

void PedalBrakeLights::Light(engine::Material* lamps, bool on) {
    if (lamps) lamps->SetColor("_EmissionColor", on ? kLampOn : kLampOff);
}
