#pragma once
// One car prefab: what the scene builder needs to make the car object (its
// generated low-poly body, wheels and parts) and the editor values its drive
// model starts from. Settings only: the drive model copies what it changes.
// Axes as everywhere in content: x right, y up, z forward, metres.
#include <array>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace content {

class JsonReader;

// Engine and gearbox settings. The gear curves and the per-gear speeds are
// not authored: the drive model builds them (player and rival builders).
struct TorqueAdjustmentClassFree {
    int maxVelocityKMh = 250;   // no torque above this speed (gear knob and rivals)
    float engineTorque = 3.0f;  // base torque factor
    int numberOfGears = 6;      // highest gear of the automatic gearbox, 1..12
    float speedOfGear = 1.5f;   // speed divisor of the gear curves
    // Per-gear torque multiplier, gear g uses entry g - 1.
    std::array<float, 12> manualAdjustmentOfTorques = {1.1f, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::array<float, 12> stabilVelocityGears = {45, 45, 45, 45, 45, 45,
                                                 45, 45, 45, 45, 45, 45};  // carried, unused
};

struct VehicleAdjustmentClassFree {
    bool startOn = true;                              // carried, unused
    int vehicleMass = 2000;                           // kg
    engine::Vector3 centerOfMass{0.0f, 0.35f, 0.0f};  // local position of the centre-of-mass marker
};

// The four physics wheels: front left, front right, rear left, rear right.
struct VehicleWheelsClassFree {
    int wheelMass = 100;                // kg, carried, unused by the drive model
    float radius = 0.35f;               // m
    float suspensionDistance = 0.2f;    // m of travel
    float suspensionSpring = 35000.0f;  // N/m
    float suspensionDamper = 4500.0f;   // N·s/m
    std::array<engine::Vector3, 4> positions = {
        engine::Vector3{-0.8f, 0.35f, 1.35f}, engine::Vector3{0.8f, 0.35f, 1.35f},
        engine::Vector3{-0.8f, 0.35f, -1.3f}, engine::Vector3{0.8f, 0.35f, -1.3f}};
};

struct VehicleSoundsClassFree {
    float speedOfEngineSound = 1.5f;               // highest engine pitch
    std::string engineSound = "Sounds/Engine_03";  // resource path of the clip
};

// Shop statistics and their ceilings.
struct CarStats {
    float MaxSpeed = 172.0f;      // base top speed; the curve scale reads MaxSpeed / 400
    float TopSpeed = 240.0f;      // ceiling of MaxSpeed + 7 per engine level
    float SpeedOfGear = 1.3f;     // base gear-change speed (per-gear torque multiplier)
    float MaxSpeedOfGear = 1.9f;  // ceiling of SpeedOfGear + 0.06 per level
    float NitroTime = 3.0f;       // s of nitro
    float TopNitroTime = 5.0f;    // ceiling of NitroTime + 0.4 per level
    int GearCount = 0;  // transmission level 0..3: the gear knob offers GearCount + 5 gears
};

// The generated body: a box hull with a cabin box on top.
struct CarBody {
    engine::Color color{0.8f, 0.2f, 0.15f};         // paint
    engine::Color accentColor{0.95f, 0.95f, 0.9f};  // cabin, stripes
    float length = 4.3f;                            // m, hull along z
    float width = 1.8f;                             // m, hull along x
    float height = 0.6f;                            // m, hull
    float groundClearance = 0.25f;                  // m, hull bottom above the ground
    float cabinLength = 2.0f;                       // m
    float cabinHeight = 0.55f;                      // m
    float cabinOffset = -0.2f;                      // m along z from the hull's centre
    bool spoiler = false;
};

// How one of the three wheel sets looks (the physics wheels stay the same).
struct WheelSetLook {
    float radius = 0.35f;
    float width = 0.25f;
    engine::Color color{0.1f, 0.1f, 0.1f};
    std::string style = "tyre";  // "tyre", "paddle" (water) or "stud" (ice)
};

struct WheelSets {
    WheelSetLook normal;
    WheelSetLook water{0.38f, 0.32f, {0.1f, 0.45f, 0.85f}, "paddle"};
    WheelSetLook ice{0.36f, 0.28f, {0.75f, 0.9f, 1.0f}, "stud"};
};

// Anchors of the car's parts, local to the car.
struct CarParts {
    engine::Vector3 exhaust{0.0f, 0.35f, -2.2f};  // exhaust part: backfire, smoke, speed lines
    std::array<engine::Vector3, 2> exhaustAnchors = {
        engine::Vector3{-0.4f, 0.35f, -2.2f}, engine::Vector3{0.4f, 0.35f, -2.2f}};  // flames
    engine::Vector3 windAnchor{0.0f, 1.0f, 2.0f};
    engine::Vector3 nameLabel{0.0f, 2.2f, 0.0f};
};

struct CarRecord {
    std::string name;
    std::string tag;                       // "PlayerFirst", "PlayerMid", "PlayerBoss" or "Enemy"
    engine::Vector3 position{0, 0.5f, 6};  // stored spawn position, world
    engine::Vector3 rotation;              // euler degrees
    float scale = 1.0f;                    // uniform; the drive model multiplies torque by it
    CarBody body;
    VehicleAdjustmentClassFree vehicle;
    VehicleWheelsClassFree wheels;
    WheelSets wheelSets;
    TorqueAdjustmentClassFree torque;
    VehicleSoundsClassFree sounds;
    CarStats stats;
    float brakeForce = 0.3f;          // rigid-body drag while the brake pedal is held
    float angularAngleLimit = 0.25f;  // tilt limit of the stabiliser
    CarParts parts;
    std::string source;  // "<file>: cars[i]", for messages
};

// Reads the fields of one car object; `reader` must be on that object.
void ReadCarRecord(JsonReader& reader, CarRecord& car);

}  // namespace content
