/*
 * Drives one car, player or rival, from set-up through gears and torque to stopping and trap
 * recovery. Initialise fills the torque curves and speed limits once. Update then turns body speed
 * into KMh and runs the automatic gearbox where it applies, while FixedUpdate reads the current
 * gear's curve at KMh / speedOfGear to set each wheel's torque. The two loops share currentGear,
 * KMh and engineInput. Automatic shifts run as coroutines, so the gear changes some time after the
 * decision. Rivals have their own curves and no engine sound or nitro push.
 */
#include "race/vehicle.h"

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/resources/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/play_area.h"
#include "race/prefab.h"
#include "race/race_modes.h"
#include "race/race_screens.h"

using engine::Log;
using engine::Vector3;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

// Static, so one set of pedal flags serves every car; code that reads them must decide for itself
// whether the car is the player's.
bool Vehicle::pedalGasHeld = false;
bool Vehicle::pedalBrakeHeld = false;
bool Vehicle::wheelTransformGasHeld = false;

namespace {
// The flags belong to no scene object, so destroying a car does not lower them; this registered
// reset does. The constant exists only to make the registration run at load time.
const bool pedalStaticsRegistered = engine::AppStatics::Register([] {
    Vehicle::pedalGasHeld = false;
    Vehicle::pedalBrakeHeld = false;
    Vehicle::wheelTransformGasHeld = false;
});
}  // namespace

namespace {

// Three keys of a torque curve: where the gear starts to pull, its peak and where it fades. `t` is
// speed divided by speedOfGear, `v` the torque factor there.
struct CurveKeys {
    float t[3];
    float v[3];
};

// Torque factor of the player's gears over the curve argument (before scale B).
constexpr CurveKeys kPlayerGears[kGearSlots] = {
    {{0, 10, 35}, {1.8f, 2, 0.2f}},   {{5, 35, 50}, {0.2f, 1, 0.2f}},
    {{5, 50, 70}, {0.2f, 1, 0.2f}},   {{30, 65, 75}, {0, 1, 0.2f}},
    {{30, 75, 85}, {0, 1, 0.2f}},     {{45, 85, 95}, {0, 1, 0.2f}},
    {{50, 85, 100}, {0.1f, 1, 0.2f}}, {{50, 90, 105}, {0.3f, 1.3f, 0.4f}},
    {{50, 85, 100}, {0.1f, 1, 0.2f}}, {{105, 150, 165}, {0, 1, 0}},
    {{120, 165, 180}, {0, 1, 0}},     {{135, 180, 195}, {0, 1, 0}},
};
constexpr float kPlayerMin[kGearSlots] = {0, 15, 35, 45, 65, 75, 80, 85, 80, 140, 155, 170};
// Speeds in the same unit as the curve argument. Apart from gear 6, each ideal equals the middle
// key of that gear's curve. The automatic gearbox shifts around the ideal, while the engine sound
// uses the minimum and maximum.
constexpr float kPlayerIdeal[kGearSlots] = {10, 35, 50, 65, 75, 80, 85, 90, 85, 150, 165, 180};
constexpr float kPlayerMax[kGearSlots] = {30, 45, 60, 70, 77, 85, 90, 95, 90, 185, 205, 225};

// Only the argument is scaled, so a gear reaches higher speeds without pulling harder. With a
// scale of 1.3 the peak of gear 2 moves from 35 to 45.5 and its factor stays 1.
engine::AnimationCurve ScaledCurve(const CurveKeys& k, float scale) {
    engine::AnimationCurve c;
    for (int i = 0; i < 3; ++i) c.AddKey(k.t[i] * scale, k.v[i]);
    return c;
}

// Rival gears: 1 to 3 by hand, then gear n rises from 15·(n − 3).
CurveKeys RivalGear(int gear) {
    if (gear == 1) return {{0, 10, 30}, {1.5f, 2, 0}};
    if (gear == 2) return {{0, 30, 45}, {0.2f, 1, 0}};
    if (gear == 3) return {{0, 45, 60}, {0.2f, 1, 0}};
    // Gear 5 starts at 30, peaks at 75 and fades out at 90; each higher gear lies 15 further on.
    const float s = 15.0f * static_cast<float>(gear - 3);
    return {{s, s + 45, s + 60}, {0, 1, 0}};
}

float Curve(const TorqueAdjustmentClassFree& t, int gear, float argument) {
    // Gears count from 1 while the array counts from 0. Neutral and anything beyond the last slot
    // give no torque.
    if (gear < 1 || gear > kGearSlots) return 0.0f;
    return t.gears[gear - 1].Evaluate(argument);
}

}  // namespace

// ---- set-up ----------------------------------------------------------------

void Vehicle::Awake() {
    Initialise();
}

void Vehicle::Initialise() {
    // The first call wins, whether it comes from Awake or from code that needs the car ready
    // sooner; a repeat would overwrite values tuned since.
    if (initialised_) return;
    initialised_ = true;
    const RemoteConfigManager& rc = CarRemote();
    currentGear = 0;
    levelManager_ = LevelManager::instance;
    // The newer shop prices torque per car once the shop is open; before that every car is equal.
    if (!(rc.newShopPanel && !PlayArea::lockactive))
        _vehicleTorque.engineTorque = rc.playerengineTorque;
    // speedOfGear stretches every gear over road speed, since curves are read at KMh /
    // speedOfGear. With the newer shop open, upgrades lower it: a config value of 2.0, a car value
    // of 0.8 and five upgrades give 2.0 - (0.8 + 0.3) = 0.9. Drag mode overrides the shop.
    if (RaceModes::DragActivation)
        _vehicleTorque.speedOfGear = rc.dragModespeedOfGear;
    else if (rc.newShopPanel)
        _vehicleTorque.speedOfGear =
            PlayArea::lockactive
                ? rc.playerspeedOfGear
                : rc.newShopPanelTorq -
                      (SpeedOfGear + 0.06f * static_cast<float>(GameManager::SpeedOfGearUpgrade()));
    else
        _vehicleTorque.speedOfGear = rc.playerspeedOfGear;
    SetValues();
    if (isEnemy) {
        CoefficientOfTorque();
    } else {
        if (rc.newShopPanel) {
            SetGearCount();
            SetSpeedOfGear();
            // Must come before SetCurveAndLimits, which scales the curves by it once the newer
            // shop is open. A MaxSpeed of 300 gives 0.75, and so a curve scale of 1.32 before
            // engine upgrades.
            MaxSpeedcoef = MaxSpeed / 400.0f;
            SetNitroTime();
        }
        SetCurveAndLimits();
    }
    AttachSnowTrail();
}

void Vehicle::SetValues() {
    const RemoteConfigManager& rc = CarRemote();
    const int level = GameManager::Level();
    const int density = rc.bossLevelDensity;
    // Zero density means no level is picked this way, and testing it first avoids a modulo by
    // zero. A density of 5 picks levels 5, 10, 15 and so on.
    const bool bossByDensity = density != 0 && level % density == 0;
    // When true, AutomaticGears shifts and VehicleTorque obeys the pedal flags instead of the
    // constant throttle. The third case is the ordinary level: it leaves out rivals, event scenes,
    // level 1 and the levels picked by density.
    autoGearForPlayer =
        (rc.gasBreakSystemBalance && rc.gasBreakSystemActive) ||
        (rc.wheelTransformSystem && rc.gasBreakSystemActive) ||
        (!isEnemy && !InEventScene() && level != 1 && !bossByDensity && rc.gasBreakSystemActive) ||
        LevelManager::emptyGearArea;
    autoGearSpeedMultiplier = rc.autoGearSpeedMultiplier;

    ms_Rigidbody = GetComponent<engine::Rigidbody>();
    if (!ms_Rigidbody) ms_Rigidbody = gameObject()->AddComponent<engine::Rigidbody>();
    ms_Rigidbody->SetUseGravity(true);
    ms_Rigidbody->SetMass(static_cast<float>(_vehicleSettings.vehicleMass));
    ms_Rigidbody->SetDrag(0.0f);
    ms_Rigidbody->SetAngularDrag(0.05f);
    ms_Rigidbody->SetMaxAngularVelocity(14.0f);
    ms_Rigidbody->SetMaxDepenetrationVelocity(8.0f);
    ms_Rigidbody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    ms_Rigidbody->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    engine::Transform* com = _vehicleSettings.centerOfMass.get();
    // Without a centre-of-mass marker the car balances about its own origin.
    ms_Rigidbody->SetCenterOfMass(com ? com->localPosition() : Vector3{});

    if (engine::Transform* holder = transform()->Find("WheelHolder")) {
        const auto colliders =
            holder->gameObject()->GetComponentsInChildren<engine::WheelCollider>(true);
        // Wheel slots follow the order of the colliders under WheelHolder, inactive ones included.
        // Slots with no collider become null, so every loop over the wheels has to check.
        for (size_t i = 0; i < _wheels.wheels.size(); ++i)
            _wheels.wheels[i] = i < colliders.size() ? colliders[i] : nullptr;
    }
    for (engine::WheelCollider* w : _wheels.wheels)
        if (w) w->ConfigureVehicleSubsteps(1000.0f, 20, 20);
    // Only reported: the car still runs on the wheels it has.
    if (_wheels.wheels[3] == nullptr)
        Log::Error("RACE", "car '{}' has fewer than four physics wheels under WheelHolder", name());

    // The wheel part holds either the four wheels or, on cars that transform, the wheel sets
    // (normal first).
    if (engine::Transform* model = transform()->Find("Wheels"); model && model->childCount() > 0) {
        // A first child with children of its own is taken as a wheel set and supplies the wheels;
        // otherwise the children of the part itself are the wheels.
        engine::Transform* set = model->GetChild(0)->childCount() > 0 ? model->GetChild(0) : model;
        for (int i = 0; i < 4; ++i)
            wheelTransforms[i] = i < set->childCount() ? set->GetChild(i) : nullptr;
    }

    // A constant throttle. It lies above the 0.5 that VehicleTorque requires, so a car without
    // pedal control drives whenever it is in gear and within its limits.
    verticalInput = 0.8f;
    vehicleScale = transform()->lossyScale().y;

    if (!isEnemy) {
        if (!_sounds.engineSound)
            _sounds.engineSound = engine::Resources::TryLoad<engine::AudioClip>("Sounds/Engine_03");
        if (!_sounds.engineSound)
            Log::Error("RACE",
                       "no engine sound at \"Sounds/Engine_03\": the player car runs silent");
        speedLerpSound = 5.0f;
        enableEngineSound = true;
        if (!engineSoundAUD) {
            engine::GameObject* soundObject =
                engine::GameObject::Create("Sound of engine", gameObject());
            engineSoundAUD = soundObject->AddComponent<engine::AudioSource>();
        }
        engineSoundAUD->SetClip(_sounds.engineSound);
        // The loop starts silent and keeps playing; from then on only volume and pitch change.
        engineSoundAUD->SetVolume(0.0f);
        engineSoundAUD->loop = true;
        engineSoundAUD->Play();
    }
}

void Vehicle::AttachSnowTrail() {
    engine::Transform* wheelPart = transform()->Find("Wheels");
    // The stored pointer keeps a second call from adding another trail.
    if (!wheelPart || ChrismasRenderer) return;
    ChrismasRenderer = Prefabs::Instantiate("Chrismas/SnowTrail", wheelPart->gameObject());
}

float Vehicle::PlayerCurveScale(bool newShopPanel, bool shopLocked, float maxSpeedCoef,
                                int engineUpgrade, int tryAgainBoost) {
    // The try-again boost is a flat 1.3 that ignores car and upgrades. Otherwise each engine
    // upgrade adds 0.014: ten give 1.14 with the shop locked, or 0.75 + 0.57 + 0.14 = 1.46 for a
    // car with coefficient 0.75 once the newer shop is open.
    if (tryAgainBoost == 1) return 1.3f;
    const float perLevel = 0.014f * static_cast<float>(engineUpgrade);
    if (newShopPanel && !shopLocked) return maxSpeedCoef + 0.57f + perLevel;
    return 1.0f + perLevel;
}

float Vehicle::RivalCurveScale(int level, bool bossLevel) {
    // Rivals grow with the level: a boss on level 50 gets 1 + 0.12 + 0.05 = 1.17. The cap of 1.32
    // is reached at level 134, or at level 113 for a boss.
    const float c = 1.0f + 0.0024f * static_cast<float>(level) + (bossLevel ? 0.05f : 0.0f);
    return Clamp(c, 1.0f, 1.32f);
}

void Vehicle::SetCurveAndLimits() {
    const RemoteConfigManager& rc = CarRemote();
    const float b = PlayerCurveScale(rc.newShopPanel, PlayArea::lockactive, MaxSpeedcoef,
                                     GameManager::EngineUpgrade(), GameManager::TryAgainBoost());
    // Curves and limits share one scale. Scaling only one of them would move the shift points away
    // from the torque peaks.
    for (int g = 0; g < kGearSlots; ++g) {
        _vehicleTorque.gears[g] = ScaledCurve(kPlayerGears[g], b);
        _vehicleTorque.minVelocityGears[g] = kPlayerMin[g] * b;
        _vehicleTorque.idealVelocityGears[g] = kPlayerIdeal[g] * b;
        _vehicleTorque.maxVelocityGears[g] = kPlayerMax[g] * b;
    }
}

void Vehicle::CoefficientOfTorque() {
    const int level = GameManager::Level();
    // With no level manager, every fifth level counts as a boss level.
    const bool boss = levelManager_ ? levelManager_->bossLevel : level % 5 == 0;
    const float c = RivalCurveScale(level, boss);
    for (int g = 0; g < kGearSlots; ++g) {
        _vehicleTorque.gears[g] = ScaledCurve(RivalGear(g + 1), c);
        // Before scaling, gear 3 gets a minimum of 30, an ideal of 45 and a maximum of 60. The
        // ideal matches the peak of the rival curve in each gear.
        _vehicleTorque.minVelocityGears[g] = 15.0f * static_cast<float>(g) * c;
        _vehicleTorque.idealVelocityGears[g] =
            (g == 0 ? 10.0f : 15.0f * static_cast<float>(g + 1)) * c;
        _vehicleTorque.maxVelocityGears[g] = (30.0f + 15.0f * static_cast<float>(g)) * c;
    }
}

void Vehicle::SetSpeedOfGear() {
    const float base = PlayArea::lockactive ? CarRemote().firstPlayerGearupSpeed : SpeedOfGear;
    const float value = base + 0.06f * static_cast<float>(GameManager::SpeedOfGearUpgrade());
    // All gears get the same multiplier: a base of 1.0 with five upgrades gives 1.3. With the
    // newer shop open outside drag mode, the same upgrade lowers speedOfGear in Initialise, so
    // gears pull harder over a shorter range.
    _vehicleTorque.manualAdjustmentOfTorques.fill(value);
}

void Vehicle::SetGearCount() {
    // Writes the car's own gear count to the game-wide transmission upgrade; it reads nothing
    // back.
    GameManager::SetTransmissionUpgrade(GearCount);
}

void Vehicle::SetNitroTime() {
    // Each upgrade adds 0.4 s: a car with 2 s of nitro and three upgrades holds 3.2 s.
    nitroSeconds = NitroTime + 0.4f * static_cast<float>(GameManager::NitroUpgrade());
    if (!isEnemy) RaceScreens::Nitro().NitroStartProperties(nitroSeconds);
}

// ---- name label --------------------------------------------------------------

void Vehicle::Start() {
    // Taken once, so the name label faces where the camera stood at the start and does not follow
    // it.
    if (engine::Camera* cam = engine::Camera::main()) camPos = cam->transform()->position();
    SetNameLabel();
}

void Vehicle::SetNameLabel() {
    // Done before the canvas check, so a player car without a label is renamed too.
    if (!isEnemy) gameObject()->name = GameManager::Username();
    if (!nameCanvas) return;
    if (auto* text = nameCanvas->GetComponentInChildren<engine::Text>(true))
        text->text = gameObject()->name;
    engine::Transform* label = nameCanvas->transform();
    // Aiming at the label's own height turns it about the vertical axis only, so the text stays
    // upright.
    label->LookAt(Vector3{camPos.x, label->position().y, camPos.z});
}

// ---- every frame ---------------------------------------------------------------

void Vehicle::Update() {
    const RemoteConfigManager& rc = CarRemote();
    engineInput = Clamp(verticalInput, 0.0f, 1.0f);
    // The factor comes from the configuration and differs in drag mode, so KMh is a game speed;
    // the gear limits are tuned against it.
    if (ms_Rigidbody)
        KMh = ms_Rigidbody->velocity().magnitude() *
              (RaceModes::DragActivation ? rc.dragModeKmh : rc.kMHcoefficient);
    for (size_t i = 0; i < wheelTransforms.size(); ++i) {
        if (!wheelTransforms[i] || !_wheels.wheels[i]) continue;
        wheelTransforms[i]->SetRotation(_wheels.wheels[i]->WorldRotation());
    }
    // The x here is a quaternion component, not degrees. Past the limit all spin is stopped, which
    // keeps the car from tumbling over.
    if (ms_Rigidbody && engine::Mathf::Abs(transform()->rotation().x) > angularAngleLimit)
        ms_Rigidbody->SetAngularVelocity(Vector3{});
    if (isEnemy) {
        AutomaticGears();
    } else if (engineSoundAUD) {
        if (GameManager::SoundLevel() == 1) {
            engineSoundAUD->SetVolume(1.0f);
            Sounds();
        } else {
            engineSoundAUD->SetVolume(0.0f);
        }
    }
    if (autoGearForPlayer) AutomaticGears();
}

void Vehicle::Sounds() {
    const float dt = engine::Time::deltaTime();
    const float sog = _vehicleTorque.speedOfGear;
    const float top = _sounds.speedOfEngineSound;
    // During an automatic shift the factor sinks slowly towards 0.75, giving a dip in pitch; it
    // returns to 1 as soon as the shift ends.
    engineSoundFactor = changinGearsAuto ? Lerp(engineSoundFactor, 0.75f, 0.6f * dt) : 1.0f;
    // Neutral borrows the limits of gear 1 so the array index stays valid.
    const int g = currentGear >= 1 && currentGear <= kGearSlots ? currentGear : 1;
    const float lo = _vehicleTorque.minVelocityGears[g - 1] * sog;
    const float hiGear = _vehicleTorque.maxVelocityGears[g - 1];
    const float v = Clamp(KMh, lo, hiGear * sog);
    velxCurrentRPM = v;
    // Pitch rises with the share of the gear's top speed reached. With a top pitch of 2, a speed
    // of 45 in a gear that ends at 60 gives 1.5. A zero range falls back to the idle pitch of
    // 0.85.
    const float pitchOfSpeed =
        sog * hiGear > 0.0f ? engineSoundFactor * top * v / (sog * hiGear) : 0.85f;
    float target = pitchOfSpeed;
    if (currentGear >= 1) {
        nextPitchAUD = pitchOfSpeed;
        // Below the gear's range, as after shifting up too early, the pitch creeps towards idle at
        // a low rate. Once the speed is back in range the rate itself recovers towards 5, so the
        // sound does not jump.
        if (KMh < lo) {
            nextPitchAUD = 0.85f;
            speedLerpSound = 0.5f;
        } else if (speedLerpSound < 4.9f) {
            speedLerpSound = Lerp(speedLerpSound, 5.0f, dt);
        }
        target = nextPitchAUD;
    }
    pitchAUD = Clamp(target, 0.85f, top);
    if (!engineSoundAUD->clip()) {
        engineSoundAUD->Stop();
        return;
    }
    if (theEngineIsRunning) {
        engineSoundAUD->SetVolume(Lerp(engineSoundAUD->volume(),
                                       Clamp(engine::Mathf::Abs(engineInput), 0.35f, 0.85f),
                                       5.0f * dt));
        // In gear the pitch follows road speed. In neutral it follows the throttle: 0.8 with a top
        // pitch of 2 aims at 0.8 × (1.4 - 0.85) + 0.85 = 1.29.
        if (currentGear >= 1)
            engineSoundAUD->SetPitch(Lerp(engineSoundAUD->pitch(), pitchAUD, dt * speedLerpSound));
        else
            engineSoundAUD->SetPitch(
                Lerp(engineSoundAUD->pitch(),
                     engine::Mathf::Abs(verticalInput) * (0.7f * top - 0.85f) + 0.85f, 5.0f * dt));
    } else if (enableEngineSound) {
        // The engine is not yet driving but its sound is on: a full-volume idle at a low pitch.
        // CarEngineCloser clears both flags, which leads to the fade-out branch instead.
        engineSoundAUD->SetVolume(1.0f);
        engineSoundAUD->SetPitch(Lerp(engineSoundAUD->pitch(), 0.7f, dt));
    } else {
        engineSoundAUD->SetVolume(Lerp(engineSoundAUD->volume(), 0.0f, dt));
        engineSoundAUD->SetPitch(Lerp(engineSoundAUD->pitch(), 0.0f, dt));
    }
}

// ---- automatic gearbox ---------------------------------------------------------

void Vehicle::AutomaticGears() {
    const RemoteConfigManager& rc = CarRemote();
    if (_wheels.wheels[0]) mediumRPM = _wheels.wheels[0]->rpm();
    if (rc.wheelTransformSystem) {
        // Repeated every frame, so in this mode the values chosen in Initialise do not last.
        _vehicleTorque.speedOfGear = 0.6f;
        _vehicleTorque.engineTorque = 0.6f;
    }
    const int g = currentGear;
    if (g == 0) {
        // A rival pulls away from neutral once its first wheel is almost still; a player's car in
        // neutral stays there.
        if (isEnemy && mediumRPM >= 0.0f && mediumRPM < 5.0f) currentGear = 1;
        return;
    }
    if (g < 0 || g > kGearSlots) return;
    const float sog = _vehicleTorque.speedOfGear;
    const float ideal = _vehicleTorque.idealVelocityGears[g - 1];
    // Up-shifts happen above ideal + 7 and down-shifts below ideal - 15, both times speedOfGear.
    // At a factor of 1, a player's gear 3 with ideal 50 shifts up past 57. Gear 4 with ideal 65
    // shifts down only below 50, so the gearbox does not flip back at once.
    const float upShiftAbove = ideal * sog + 7.0f * sog;
    const bool canGoUp = g < _vehicleTorque.numberOfGears;
    if (KMh > upShiftAbove && canGoUp && !changinGearsAuto) {
        timeAutoGear = isEnemy ? 1.5f : 0.0f;
        StartAutoShift(g + 1);
    } else if (g > 1 && KMh < ideal * sog - 15.0f * sog && !changinGearsAuto) {
        timeAutoGear = 0.0f;
        StartAutoShift(g - 1);
    }
    // The throttle never drops below 0.8, so this always runs: above the shift
    // point a new up-shift starts every frame until the gear changes, and the
    // hold after an up-shift ends up 0.
    if (verticalInput > 0.1f && KMh > upShiftAbove && canGoUp) {
        timeAutoGear = 0.0f;
        StartAutoShift(g + 1);
    }
    // Moves Sounds from the idle branch to the driving one once the race is on.
    if (!isEnemy && rc.gasBreakSystemActive && LevelManager::gameState == GameState::Normal)
        theEngineIsRunning = true;
}

void Vehicle::StartAutoShift(int gear) {
    StartCoroutine(TimeAutoGears(gear));
}

engine::Routine Vehicle::TimeAutoGears(int gear) {
    changinGearsAuto = true;
    float delay = 0.0f;
    // From gear 3 up, the shift waits gearDelayTime on top of the basic 0.4 s. A shift out of a
    // lower gear takes only the 0.4 s and resets that extra delay to zero.
    if (currentGear >= 3) {
        delay = gearDelayTime;
    } else {
        gearDelayTime = 0.0f;
    }
    co_await engine::WaitForSeconds{delay + 0.4f};
    // The gear is an absolute target, not a step, so overlapping up-shifts begun in the same gear
    // all land on the same one.
    currentGear = gear;
    // Read at this moment, not when the shift began, so a later write to timeAutoGear changes the
    // hold of a shift already under way.
    co_await engine::WaitForSeconds{timeAutoGear};
    changinGearsAuto = false;
}

// ---- torque ------------------------------------------------------------------

void Vehicle::FixedUpdate() {
    // The throttle is constant, so this check is what keeps cars from driving off during the
    // countdown.
    if (LevelManager::gameState == GameState::Normal) ApplyTorque();
}

float Vehicle::VehicleTorque(engine::WheelCollider* wheelCollider) {
    const TorqueAdjustmentClassFree& t = _vehicleTorque;
    const float rpm = engine::Mathf::Abs(wheelCollider->rpm());
    rpmTempTorque = rpm;
    const int g = currentGear;
    // A zero speedOfGear reads the curve at 0 instead of dividing by zero.
    const float argument = t.speedOfGear != 0.0f ? KMh / t.speedOfGear : 0.0f;
    // Under pedal control torque is all or nothing, and the cut-offs further down do not apply.
    // Gas wins if both pedals are held. The body is used unchecked here, so callers must have
    // tested it, as ApplyTorque does.
    if (autoGearForPlayer) {
        if (pedalGasHeld || wheelTransformGasHeld) {
            ms_Rigidbody->SetDrag(0.0f);
            return t.engineTorque * 500.0f * Clamp(engineInput, 0.0f, 1.1f) *
                   Curve(t, g, argument) * autoGearSpeedMultiplier;
        }
        // The brake pedal works through drag on the body, not through the wheels; with neither
        // pedal held the drag is zero and the car coasts.
        ms_Rigidbody->SetDrag(pedalBrakeHeld ? brakeForce : 0.0f);
        return 0.0f;
    }
    const float radius = wheelCollider->radius;
    // Cuts torque at low throttle, above top speed, in neutral, and when the wheels outrun what
    // the gears allow. The last speed test catches wheelspin at a standstill: with a radius of
    // 0.5, anything above 50 rpm.
    if (engine::Mathf::Abs(verticalInput) < 0.5f || KMh > static_cast<float>(t.maxVelocityKMh) ||
        rpm * radius > t.speedOfGear * static_cast<float>(t.numberOfGears) * 50.0f ||
        (KMh < 0.5f && rpm > 25.0f / radius) || g == 0)
        return 0.0f;
    // With engineTorque 1, the throttle at 0.8 and the curve at its usual peak of 1, this gives
    // 400.
    torqueM = t.engineTorque * 500.0f * Clamp(engineInput, 0.0f, 1.1f) * Curve(t, g, argument);
    // The last gear slot has no adjustment and uses 1.
    adjustTorque = g >= 1 && g < kGearSlots ? t.manualAdjustmentOfTorques[g - 1] : 1.0f;
    return torqueM * adjustTorque * vehicleScale;
}

void Vehicle::ApplyTorque() {
    if (!ms_Rigidbody) return;
    // With the pedal up the engine lets the wheels go: what it spun up past
    // the tyres' grip must not drive the car on, which then coasts at once.
    const bool gasReleased =
        !isEnemy && autoGearForPlayer && !pedalGasHeld && !wheelTransformGasHeld;
    for (engine::WheelCollider* w : _wheels.wheels) {
        if (!w) continue;
        if (gasReleased) w->RollWithGround();
        w->SetMotorTorque(VehicleTorque(w));
    }
    const Vector3 forward = transform()->forward();
    // The tilt limit of -0.15 is a quaternion component, equal to about 17 degrees of pure pitch.
    // The two pushes add up when a car is both nose-up and rolling back.
    if (!isEnemy && currentGear == 1) {
        // Helps a car that is stuck nose-up or rolling back at the start.
        if (KMh < 30.0f && transform()->localRotation().x < -0.15f)
            ms_Rigidbody->AddForce(forward * 5.0f, engine::ForceMode::Acceleration);
        if (Vector3::Dot(forward, ms_Rigidbody->velocity().normalized()) < 0.0f)
            ms_Rigidbody->AddForce(forward * 5.0f, engine::ForceMode::Acceleration);
    }
    // The push works in gears 1 to 8 only. In acceleration mode it does not depend on the car's
    // mass, and the time burnt is reported to the gauge in the same step.
    if (!isEnemy && isNitroOnline && currentGear >= 1 && currentGear <= 8) {
        ms_Rigidbody->AddForce(forward * CarRemote().nitroMultiplier,
                               engine::ForceMode::Acceleration);
        const float step = engine::Time::deltaTime();
        nitroUsageTime += step;
        RaceScreens::Nitro().NitroBurnt(step);
    }
}

// ---- stopping, freezing, respawn -------------------------------------------------

void Vehicle::CarEngineCloser(bool isVictory) {
    theEngineIsRunning = false;
    enableEngineSound = false;
    engineSoundFactor = 0.0f;
    // A loser brakes hard on all wheels while its speed is also eased to zero. A winner only loses
    // engine torque and rolls on, unless the ramp setting adds the brakes.
    if (!isVictory) {
        for (engine::WheelCollider* w : _wheels.wheels) {
            if (!w) continue;
            w->SetMotorTorque(0.0f);
            w->SetBrakeTorque(10000.0f);
        }
        VelocityToZero();
        return;
    }
    const bool rampBrake = CarRemote().is_level_end_ramp_tap_active;
    for (engine::WheelCollider* w : _wheels.wheels) {
        if (!w) continue;
        w->SetMotorTorque(0.0f);
        if (rampBrake) {
            w->SetBrakeTorque(10000.0f);
            // Runs once per wheel, so the cuts compound: four wheels leave 0.95 to the fourth
            // power, about 81 percent of the speed.
            if (ms_Rigidbody)
                ms_Rigidbody->SetVelocity(ms_Rigidbody->velocity() -
                                          ms_Rigidbody->velocity() / 20.0f);
        }
    }
}

void Vehicle::VelocityToZero() {
    engine::Rigidbody* body = ms_Rigidbody;
    if (!body) return;
    // Eases the velocity to zero over one second, losing most of it early. The lambdas hold the
    // body itself, not the car.
    engine::Tweens::To<Vector3>([body] { return body->velocity(); },
                                [body](Vector3 v) { body->SetVelocity(v); }, Vector3{}, 1.0f)
        ->SetEase(engine::Ease::OutQuad)
        ->SetTarget(body);
}

void Vehicle::EnemyFreezer(bool freeze) {
    if (!ms_Rigidbody) return;
    // A kinematic body ignores forces, so a frozen rival stays put. Releasing it selects Discrete
    // collision detection, not the ContinuousDynamic mode that SetValues chose.
    ms_Rigidbody->SetIsKinematic(freeze);
    ms_Rigidbody->SetCollisionDetectionMode(
        freeze ? engine::CollisionDetectionMode::ContinuousSpeculative
               : engine::CollisionDetectionMode::Discrete);
}

void Vehicle::PlayerTrapDamage() {
    currentGear = 1;
    if (ms_Rigidbody) ms_Rigidbody->SetVelocity(Vector3{});
    const Vector3 here = transform()->position();
    // Looks for road 25 units back along world z, from 4 units above the car. A car at y = 1, z =
    // 100 probes from y = 5, z = 75; road found there at y = 0 puts it at y = 2, z = 75.
    const Vector3 probe = here + Vector3{0.0f, 4.0f, -25.0f};
    engine::RaycastHit hit;
    Vector3 target = here;
    if (engine::Physics::Raycast(probe, Vector3::down(), hit, 100.0f)) {
        // x is kept, so the car returns in its own lane and drops the last 2 units onto the road.
        target = Vector3{here.x, hit.point.y + 2.0f, hit.point.z};
    } else if (engine::Physics::Raycast(probe, Vector3::up(), hit, 100.0f)) {
        // Reached when the road behind lies above the probe; the larger lift of 5 clears the
        // surface hit from below.
        target = Vector3{here.x, hit.point.y + 5.0f, hit.point.z};
    } else {
        Log::Warning("RACE",
                     "'{}' hit a trap with no road within 100 units of the respawn probe: it stays "
                     "where it is",
                     name());
    }
    transform()->SetPosition(target);
    // The body is moved along with the transform so that physics does not carry on from the old
    // place.
    if (ms_Rigidbody) ms_Rigidbody->SetPosition(target);
    StartCoroutine(Blink());
}

engine::Routine Vehicle::Blink() {
    return BlinkParts(gameObject(), counter);
}

// The counter is a reference held across waits, so its owner must outlive the coroutine.
engine::Routine Vehicle::BlinkParts(engine::GameObject* car, int& counter) {
    const std::vector<engine::MeshRenderer*> renderers =
        car->GetComponentsInChildren<engine::MeshRenderer>(true);
    auto show = [&renderers](bool on) {
        for (engine::MeshRenderer* r : renderers) r->SetEnabled(on);
    };
    while (true) {
        show(false);
        co_await engine::WaitForSeconds{0.2f};
        show(true);
        co_await engine::WaitForSeconds{0.2f};
        // Tested before it is raised, so starting from 0 the car flashes four times, 1.6 s in all.
        if (counter > 2) break;
        ++counter;
    }
    // Reset so that the next hit blinks for the full time again.
    counter = 0;
    show(true);
}

void Vehicle::OnTriggerEnter(engine::Collider* other) {
    // Only rivals respond to traps here; a player's car passes through this handler unchanged.
    if (isEnemy && other && other->CompareTag("Traps")) PlayerTrapDamage();
}
