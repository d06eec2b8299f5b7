#pragma once
// The brake lamps of a car: one material, shared by the lamps, whose
// "_EmissionColor" the brake controls switch between red (held) and black.
#include <memory>

namespace engine {
class GameObject;
class Material;
}  // namespace engine

class PedalBrakeLights {
  public:
    static constexpr const char* kMaterialName = "BrakeLight";
    static constexpr const char* kLampsName = "BrakeLights";

    // The car's brake-light material: the first renderer material under the car
    // named kMaterialName; null when the car has none (or there is no car).
    static std::shared_ptr<engine::Material> Find(engine::GameObject* car);
    // Find, or, when the car has none, two small lamps on the rear of its hull
    // (children of kLampsName) sharing a new, unlit material.
    static std::shared_ptr<engine::Material> Ensure(engine::GameObject* car);
    // Red while a brake is held, black otherwise; a null material is ignored.
    static void Light(engine::Material* lamps, bool on);
};
