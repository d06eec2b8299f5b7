#pragma once
// Generated car models: a lofted body with its greenhouse and windows, wheel
// arches, lights, bumpers and the parts of its class (wings, light bar, bull
// bar, blower), all in one vertex-coloured mesh, and wheels with tyres and
// rims. Each class has its own silhouette (an everyday rare car stands tall
// with a short bonnet, an epic one is low with a raked screen and fastback,
// a unique one is a wedge); the seed picks the details within the class, the
// record's measures and colours do the rest.
//
// The race describes a car on its materials (see race/car_look.h for the
// property list): `CarModelDesign::FromMaterial` reads a body, `WheelModelDesign::
// FromMaterial` a tyre, and `CarModelLibrary` draws them in the boxes' place,
// so any scene (a shop's display car too) gets the model by carrying those
// materials.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/math/color.h"
#include "frontend/render_frame.h"
#include "frontend/scene_collector.h"

namespace engine {
class Material;
}

namespace frontend {

enum class CarModelClass { Rare, Epic, Unique, Special, Chase, Rival, Boss };
enum class WheelStyle { Tyre, Paddle, Stud };

struct CarModelDesign {
    CarModelClass modelClass = CarModelClass::Rival;
    int seed = 0;
    engine::Color paint{0.8f, 0.2f, 0.15f};
    engine::Color accent{0.95f, 0.95f, 0.9f};
    float length = 4.3f, width = 1.8f, height = 0.6f, clearance = 0.25f;
    float cabinLength = 2.0f, cabinHeight = 0.55f, cabinOffset = -0.2f;
    bool spoiler = false;
    float wheelRadius = 0.35f, wheelFrontZ = 1.35f, wheelRearZ = -1.3f, wheelTrack = 0.8f,
          wheelY = 0.35f, wheelWidth = 0.25f;

    // The design a "Generated/CarBody" material describes; nullopt for any other material.
    static std::optional<CarModelDesign> FromMaterial(const engine::Material& material);
    uint64_t Key() const;
};

struct WheelModelDesign {
    CarModelClass modelClass = CarModelClass::Rival;
    int seed = 0;
    WheelStyle style = WheelStyle::Tyre;
    engine::Color tyre{0.1f, 0.1f, 0.1f};
    engine::Color accent{0.95f, 0.95f, 0.9f};
    float radius = 0.35f, width = 0.25f;

    // The design a "Generated/CarWheel" material describes; nullopt for any other material.
    static std::optional<WheelModelDesign> FromMaterial(const engine::Material& material);
    uint64_t Key() const;
};

// The body in the space of the race's "Body" object: origin at the centre of
// the hull box, x right, y up, z forward; the ground is at
// y = -(clearance + height / 2). Deterministic: the same design, the same mesh.
MeshGeometry BuildCarBody(const CarModelDesign& design);
// A wheel in the frame of Mesh::Cylinder: the axle along y, centred.
MeshGeometry BuildCarWheel(const WheelModelDesign& design);

// A hash of the positions and colours, for telling models apart.
uint64_t GeometrySignature(const MeshGeometry& geometry);

// The side view of a body: the highest point of the mesh in each of `bins`
// slices along z, relative to the ground, over the car's length.
std::vector<float> SideProfile(const MeshGeometry& body, const CarModelDesign& design, int bins);

// Draws car bodies and wheels in place of their boxes; the cabin and spoiler
// boxes ("Generated/CarPart") draw nothing. Meshes are made once per design.
class CarModelLibrary final : public MaterialDrawer {
  public:
    bool Draw(const engine::Material& material, const engine::Matrix4x4& model, RenderFrame& frame,
              SceneCollector& collector) override;
    int cachedModels() const { return static_cast<int>(models_.size()); }

  private:
    std::unordered_map<uint64_t, std::shared_ptr<const MeshGeometry>> models_;
};

}  // namespace frontend
