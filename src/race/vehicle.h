#pragma once
// The drive model of every car, the player's and the rivals': a rigid body on
// four physics wheels whose motor torque comes, each physics step, from the
// torque curve of the current gear read at the car's speed. The player's
// gears are shifted by hand (or by the automatic gearbox on pedal and wheel
// levels); rivals always use the automatic gearbox. The same component
// carries the engine sound, the nitro push, the finish braking, the freeze of
// the explosion panel and the respawn of a rival that hit a trap.
//
// Speeds are in the game's speed unit (km/h: rigid-body m/s × kMHcoefficient).
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class MeshRenderer;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

class LevelManager;

inline constexpr int kGearSlots = 12;  // the gearbox knows gears 1..12

// Engine and gearbox settings of one car (editor values from the car record;
// the gear curves and per-gear speeds are built by the curve builders).
class TorqueAdjustmentClassFree {
  public:
    int maxVelocityKMh = 250;   // above this speed no torque (gear-knob path and rivals)
    float engineTorque = 3.0f;  // base torque factor
    int numberOfGears = 6;      // highest gear the automatic gearbox uses
    float speedOfGear = 1.5f;   // speed divisor: a gear curve is read at KMh / speedOfGear
    // Per-gear torque multiplier; gear g uses entry g - 1.
    std::array<float, kGearSlots> manualAdjustmentOfTorques = {1.1f, 1, 1, 1, 1, 1,
                                                               1,    1, 1, 1, 1, 1};
    std::array<engine::AnimationCurve, kGearSlots> gears;  // torque factor of gears 1..12
    // Per-gear speeds before multiplying by speedOfGear: lower bound, shift point, upper bound.
    std::array<float, kGearSlots> minVelocityGears{};
    std::array<float, kGearSlots> idealVelocityGears{};
    std::array<float, kGearSlots> maxVelocityGears{};
    std::array<float, kGearSlots> stabilVelocityGears = {45, 45, 45, 45, 45, 45, 45,
                                                         45, 45, 45, 45, 45};  // carried, unused
};

class VehicleAdjustmentClassFree {
  public:
    bool startOn = true;                          // carried, unused
    int vehicleMass = 2000;                       // kg
    engine::Ref<engine::Transform> centerOfMass;  // the centre-of-mass marker; none: zero
    engine::AnimationCurve angle_x_Velocity{{0.0f, 1.0f}, {500.0f, 0.8f}};  // carried, unused
};

class VehicleWheelsClassFree {
  public:
    int wheelMass = 100;  // kg, carried, unused
    // Front left, front right, rear left, rear right (children of the wheel holder).
    std::array<engine::WheelCollider*, 4> wheels{};
};

class VehicleSoundsClassFree {
  public:
    float speedOfEngineSound = 1.5f;  // highest engine pitch
    std::shared_ptr<const engine::AudioClip> engineSound;
};

// Declared on every car as `Wheel`; the drive model does not read it.
class WheelClassFree {
  public:
    engine::Transform* wheelMesh = nullptr;
    engine::WheelCollider* wheelCollider = nullptr;
    bool wheelDrive = true;
    bool wheelHandBrake = true;
    bool wheelTurn = false;
    engine::Vector3 wheelWorldPosition;
    float wheelColliderRPM = 0.0f;
};

class Vehicle : public engine::Behaviour {
  public:
    // ---- settings and parts ----
    bool isEnemy = false;
    TorqueAdjustmentClassFree _vehicleTorque;
    VehicleAdjustmentClassFree _vehicleSettings;
    VehicleWheelsClassFree _wheels;
    VehicleSoundsClassFree _sounds;
    WheelClassFree Wheel;
    std::array<engine::Transform*, 4>
        wheelTransforms{};  // visual wheels, same order as the physics wheels
    engine::Rigidbody* ms_Rigidbody = nullptr;

    // ---- state ----
    float KMh = 0.0f;
    int currentGear = 0;         // 0 neutral, 1..12
    float verticalInput = 0.8f;  // throttle
    float engineInput = 0.0f;    // verticalInput clamped to 0..1, every frame
    float torqueM = 0.0f, rpmTempTorque = 0.0f, adjustTorque = 1.0f;
    float vehicleScale = 1.0f;   // world scale on y; multiplies the torque
    float timeAutoGear = 0.0f;   // s an automatic shift holds the gearbox after changing gear
    float gearDelayTime = 0.0f;  // extra s before an automatic shift from gear 3 up
    float mediumRPM = 0.0f;      // signed rpm of wheel 0
    bool changinGearsAuto = false;
    engine::AudioSource* engineSoundAUD = nullptr;  // player only
    bool theEngineIsRunning = false;
    bool enableEngineSound = false;
    float engineSoundFactor = 1.0f, pitchAUD = 1.0f, speedLerpSound = 1.0f, velxCurrentRPM = 0.0f,
          nextPitchAUD = 0.0f;
    engine::GameObject* nameCanvas = nullptr;  // the name label above the car
    bool isNitroOnline = false;
    float angularAngleLimit = 0.25f;  // stabiliser tilt limit (quaternion x)
    bool autoGearForPlayer = false;   // automatic gearbox and pedal torque path
    bool autoGearforbalance = false;  // carried, unused
    // Shop statistics and their caps (editor values per car).
    float MaxSpeed = 0, SpeedOfGear = 0, NitroTime = 0, TopSpeed = 0, MaxSpeedOfGear = 0,
          TopNitroTime = 0;
    int GearCount = 0;
    float MaxSpeedcoef = 0.0f;  // MaxSpeed / 400
    float brakeForce = 0.3f;    // rigid-body drag while the brake pedal is held
    float autoGearSpeedMultiplier = 2.0f;
    int counter = 0;                                  // blink counter of the trap respawn
    engine::GameObject* respawnControlObj = nullptr;  // carried, unused
    engine::GameObject* ChrismasRenderer = nullptr;   // the winter snow trail under the wheel part
    engine::Vector3 camPos;

    // Nitro seconds of a full tank (SetNitroTime); the nitro panel starts from it.
    float nitroSeconds = 0.0f;
    // Seconds of nitro burnt in this race (gears 1..8 only); each step's burn
    // also goes to the nitro panel, which closes the nitro when its tank is used up.
    float nitroUsageTime = 0.0f;

    // The spawn-time set-up (gear, torque, speed of gear, SetValues, curves, snow
    // trail). Runs once: from Awake, or earlier when the car builder calls it so
    // that rival tuning applied after spawning is not overwritten.
    void Initialise();

    // ---- operations of other screens ----
    void SetValues();
    // Rebuilds the player's gear curves and per-gear speeds (scale B).
    void SetCurveAndLimits();
    // Builds a rival's gear curves and per-gear speeds (scale C of the level).
    void CoefficientOfTorque();
    // All 12 per-gear multipliers = base + 0.06 × SpeedOfGearUpgrade.
    void SetSpeedOfGear();
    // TransmissionUpgrade = GearCount.
    void SetGearCount();
    // Nitro seconds = NitroTime + 0.4 × NitroUpgrade; the nitro panel recomputes its tank.
    void SetNitroTime();
    // Stops the engine at a finish: a victory lets the car roll on (lightly braked).
    void CarEngineCloser(bool isVictory);
    // Kinematic (speculative detection) while frozen; dynamic (discrete) when released.
    void EnemyFreezer(bool freeze);
    // Back 25 units on the road in first gear, with a blink.
    void PlayerTrapDamage();

    // ---- the drive model, public for the terrain handling of rivals and tests ----
    // Motor torque for one wheel this step (N·m).
    float VehicleTorque(engine::WheelCollider* wheelCollider);
    // One physics step of torque, first-gear push and nitro.
    void ApplyTorque();
    // The automatic gearbox (every frame for rivals and cars with autoGearForPlayer).
    void AutomaticGears();
    // Starts a shift routine to `gear`.
    void StartAutoShift(int gear);

    // The player's curve scale B and the rivals' scale C.
    static float PlayerCurveScale(bool newShopPanel, bool shopLocked, float maxSpeedCoef,
                                  int engineUpgrade, int tryAgainBoost);
    static float RivalCurveScale(int level, bool bossLevel);

    // Pedal inputs of the pedal panel and the wheel-transform panel; the drive
    // model reads them (those screens set them). Shared by all cars.
    static bool pedalGasHeld;
    static bool pedalBrakeHeld;
    static bool wheelTransformGasHeld;

    // Blinks every renderer of `car` (0.2 s off, 0.2 s on) until `counter` passes 2,
    // then leaves it at 0; the player car's respawn blinks the same way.
    static engine::Routine BlinkParts(engine::GameObject* car, int& counter);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

  private:
    engine::Routine TimeAutoGears(int gear);
    void VelocityToZero();
    engine::Routine Blink();
    void Sounds();
    void SetNameLabel();
    void AttachSnowTrail();

    bool initialised_ = false;
    LevelManager* levelManager_ = nullptr;
};
