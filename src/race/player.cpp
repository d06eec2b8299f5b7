/*
 * Drives the player's car on top of its Vehicle: the needle, stalls, hints, pickups, recovery and
 * effects. Each frame Update works out the needle position devir, unless the gauge has taken that
 * over, and the flame, hint and overheat steps react to it. A stall sends the knob to neutral, and
 * GearEngage, given a real gear, starts the engine and allows the next stall. The lane and start
 * height saved in Start decide when a car has left the road and where it is put back. Some of the
 * state is static and is set back by the reset registered below.
 */
#include "race/player.h"

#include <algorithm>
#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/follow_camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "publisher/orvex.h"
#include "race/camera_controller.h"
#include "race/car_context.h"
#include "race/finish_block.h"
#include "race/level_manager.h"
#include "race/prefab.h"
#include "race/progress_panel.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

using engine::Log;
using engine::Vector3;
using engine::Mathf::Clamp01;

Player* Player::instance = nullptr;
int Player::bonusMoney = 0;
int Player::Countryındex = 0;
bool Player::timerControl = false;
bool Player::gaugeFireOn = false;
// While this is true Update leaves RPMAngle uncalled, so devir stands still unless the gauge side
// calls it.
bool Player::needleDrivenByGauge = false;
// Gear the hint finger points at; back to 0 once Tutorial has handled a shift.
int Player::hintFingerGear = 0;

namespace {

constexpr float kFallDepth = 10.0f;  // m below the finish line: off the ramp, not on it

const bool staticsRegistered = engine::AppStatics::Register([] {
    Player::bonusMoney = 0;
    Player::Countryındex = 0;
    Player::timerControl = false;
    Player::gaugeFireOn = false;
    Player::needleDrivenByGauge = false;
    Player::hintFingerGear = 0;
});

void Vibrate(int ms) {
    RaceScreens::Haptic().Vibrate(ms);
}

std::string SpeedText(float kmh) {
    return std::to_string(static_cast<int>(kmh)) + " KMh";
}

void SetEmitting(engine::ParticleSystem* ps, bool on) {
    if (!ps) return;
    ps->emission.enabled = on;
    if (on && !ps->isPlaying()) ps->Play(false);
}

}  // namespace

// ---- set-up ----------------------------------------------------------------

void Player::Awake() {
    instance = this;
    if (!vehicle) vehicle = GetComponent<Vehicle>();
    TakeKey = false;
    engineBombTime = 5.0f;
}

void Player::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Player::Start() {
    levelManager = LevelManager::instance;
    // BackOntoTheRoad and SettleAfterExplosion return the car to this lane, and Update measures a
    // fall from the start height.
    laneX = transform()->position().x;
    startHeight = transform()->position().y;
    // Level and top gear are held for the race, so a change to either in GameManager does not
    // reach it halfway.
    raceLevel_ = GameManager::Level();
    topGear_ = TopGear();
    SetValues();
    if (RaceModes::BonusActivation) {
        // Comes after SetValues, which picks the children of Exhaust by index: added earlier, this
        // effect could be taken for one of those.
        if (engine::Transform* exhaust = transform()->Find("Exhaust"))
            if (engine::GameObject* go =
                    Prefabs::Instantiate("Particles/MoneyParical", exhaust->gameObject()))
                MoneyPatical = go->GetComponent<engine::ParticleSystem>();
    }
}

void Player::SetValues() {
    gasBreakSystemActive = LevelManager::emptyGearArea ? true : CarRemote().gasBreakSystemActive;
    if (engine::Transform* exhaust = transform()->Find("Exhaust")) {
        // Children 0 to 3 are taken by position, so their order in the car matters; an index past
        // the last child gives null.
        auto effect = [exhaust](int i) {
            return i < exhaust->childCount()
                       ? exhaust->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()
                       : nullptr;
        };
        backFireParticles = {effect(0), effect(1)};
        backSmokeParticle = effect(2);
        speedLinesParticle = effect(3);
    }
    if (engine::Transform* effects = transform()->Find("Effects")) {
        for (int f = 0; f < 2; ++f) {
            engine::Transform* anchor = effects->Find("ExhaustAnchor" + std::to_string(f));
            engine::GameObject* flame =
                anchor ? Prefabs::Instantiate("Particles/Flamethrower_cartoony_fire",
                                              anchor->gameObject())
                       : nullptr;
            if (!flame) continue;
            firePartics[f] = flame->GetComponent<engine::ParticleSystem>();
            // Each flame owns five slots, itself and up to four children: flame 0 fills 0 to 4 and
            // flame 1 fills 5 to 9.
            fireParticleEmission[f * 5] = firePartics[f];
            for (int s = 0; s < 4 && s < flame->transform()->childCount(); ++s)
                fireParticleEmission[f * 5 + 1 + s] = flame->transform()
                                                          ->GetChild(s)
                                                          ->gameObject()
                                                          ->GetComponent<engine::ParticleSystem>();
        }
        if (engine::Transform* windAnchor = effects->Find("WindAnchor"))
            if (engine::GameObject* wind =
                    Prefabs::Instantiate("Particles/WindParticle", windAnchor->gameObject()))
                windParticle = wind->GetComponent<engine::ParticleSystem>();
        if (engine::GameObject* up =
                Prefabs::Instantiate("Particles/UpgradeParticle", effects->gameObject()))
            upgradeParticle = up->GetComponent<engine::ParticleSystem>();
    }
    engine::Transform* com = transform()->Find("CenterOfMass");
    engine::GameObject* comObject = com ? com->gameObject() : gameObject();
    raycastObj = engine::GameObject::Create("RaycastPos", comObject);
    raycastObj->transform()->SetLocalPosition(Vector3{0.0f, 0.25f, 2.65f});
    if (CarRemote().gasBreakSystemActive) {
        respawnControlObj = engine::GameObject::Create("Respawn Controller", comObject);
        respawnControlObj->transform()->SetLocalPosition(Vector3{0.0f, 0.0f, -35.0f});
    }
}

int Player::TopGear() {
    return GameManager::TransmissionUpgrade() + 5;
}

// Level 1 and multiples of five use the knob whatever the car: a pedal car has it at level 10 and
// not at level 7.
bool Player::UsesGearKnob() const {
    const int level = raceLevel_;
    return level == 1 || level % 5 == 0 || (!gasBreakSystemActive && !InEventScene());
}

// ---- every frame ---------------------------------------------------------------

void Player::Update() {
    if (!vehicle) return;
    // Until the rev counter exists nothing else reads the needle, and the
    // stall, hints and overheat watch all follow it.
    if (!needleDrivenByGauge) RPMAngle();
    if (LevelManager::gameState == GameState::Normal && UsesGearKnob()) {
        // FireAnimator goes first because it advances the timer that Tutorial tests.
        FireAnimator();
        Tutorial();
        if (raceLevel_ >= 3 && !gasBreakSystemActive) EngineCooler();
    }
    // A winner that drifts off the side of its lane's ramp falls for ever and
    // never slows down; it has won all the same, so it is stopped where it is.
    if (LevelManager::gameState == GameState::Victory && !levelOver) {
        const bool fellOff = transform()->position().y < finishHeight - kFallDepth;
        if (fellOff && vehicle->ms_Rigidbody) vehicle->ms_Rigidbody->SetIsKinematic(true);
        if (vehicle->KMh <= 10.0f || fellOff) LastStop();
    }
    // Off the road in the race nothing would ever end it: the rivals stop at
    // the line and wait for the player's finish.
    if (LevelManager::gameState == GameState::Normal &&
        transform()->position().y < startHeight - kFallDepth)
        BackOntoTheRoad();
    if (LevelManager::gameState != GameState::Victory) CarAngleControl();
    // The flag makes this a switch: emission changes when the speed crosses 90, not every frame.
    // Exactly 90 counts as slow.
    if (vehicle->KMh > 90.0f && !windParticleEmission)
        SpeedWindStarter();
    else if (vehicle->KMh <= 90.0f && windParticleEmission)
        SpeedWindCloser();
}

// Moves devir, the needle position from 0 to 1, and returns it as an angle: 0 gives 90 degrees,
// 0.5 gives 0 and 1 gives -90. The smoothing advances per call, so calling this twice in a frame
// makes the needle move faster.
float Player::RPMAngle() {
    const float dt = engine::Time::deltaTime();
    const int g = vehicle->currentGear;
    if (g < 1 || g > kGearSlots) {
        // In neutral the needle sinks at 0.8 a second, so a full one takes 1.25 s. lerpDevir is
        // kept level with it so that the next gear starts from the place shown.
        devir = Clamp01(devir - 0.8f * dt);
        lerpDevir = devir;
    } else {
        const TorqueAdjustmentClassFree& t = vehicle->_vehicleTorque;
        // The gear's speed band, stretched by speedOfGear: a band of 20 to 60 at 1.5 becomes 30 to
        // 90, and 60 km/h then sits at 0.5.
        const float lo = t.minVelocityGears[g - 1] * t.speedOfGear;
        const float hi = t.maxVelocityGears[g - 1] * t.speedOfGear;
        tempDevir = hi != lo ? (vehicle->KMh - lo) / (hi - lo) : 0.0f;
        // Covers 7.5% of the gap per call, from 0 towards 1 first to 0.075 and then to 0.144. The
        // clamp is applied here and not to tempDevir, because the stall test needs its negative
        // values.
        lerpDevir += (Clamp01(tempDevir) - lerpDevir) * 0.075f;
        devir = lerpDevir;
        if (lerpDevir > 0.98f) {
            // The needle shivers at the limiter: 20 calls down, 9 up, then back to full.
            if (pitchFloat > 0.0f) {
                // From 1 the needle drops by 20 x 0.0015 to 0.97, climbs back in steps of 0.003
                // and is set to 1 on the ninth, which closes the last 0.003.
                redlineDevir -= 0.0015f;
                pitchFloat -= 1.0f;
            } else {
                redlineDevir += 0.003f;
                pitchFloat -= 1.0f;
                if (pitchFloat <= -9.0f) {
                    redlineDevir = 1.0f;
                    pitchFloat = 20.0f;
                }
            }
            devir = redlineDevir;
        } else {
            pitchFloat = 20.0f;
            redlineDevir = 1.0f;
        }
    }
    // The engine stalls when the speed lies more than 65% of the band's width under its lower end.
    // For a band of 80 to 120 that is below 80 - 26 = 54 km/h. The flag stays set until a gear is
    // engaged, so one stall is not started again every frame.
    if (tempDevir < -0.65f && LevelManager::gameState == GameState::Normal &&
        !isEngineStoppedCoroutineWorking)
        EngineStopper();
    return 90.0f - 180.0f * devir;
}

void Player::FireAnimator() {
    // Top gear is left out since there is no higher gear to shift to. The flame needs more than
    // 1.5 s of this and then stays lit until the needle drops or top gear is reached.
    if (devir >= 0.75f && vehicle->currentGear < topGear_) {
        fireTimer += engine::Time::deltaTime();
        if (fireTimer > 1.5f && !fireControl) fireControl = true;
    } else {
        fireTimer = 0.0f;
        fireControl = false;
    }
    gaugeFireOn = fireControl;
    RaceScreens::Gauge().FireActivator(fireControl);
}

void Player::Tutorial() {
    const RemoteConfigManager& rc = CarRemote();
    const int g = vehicle->currentGear;
    const bool quietEarlyLevels =
        raceLevel_ <= 4 && rc.gasBreakSystemBalance && rc.wheelTransformSystem;
    if (devir > 0.75f && g < topGear_ && fireTimer > 1.5f && !quietEarlyLevels) {
        // One hint per gear: notificationGear remembers the gear already hinted, and it is cleared
        // after a shift so the same gear can be hinted again.
        if (shiftBool || g == notificationGear) {
            shiftBool = false;
            return;
        }
        shiftBool = true;
        notificationGear = g;
        GameManager::SetTutorial(0);
        hintFingerGear = g + 1;
        RaceScreens::Gate().TutorialSignalFinger(g + 1);
        RaceScreens::Gate().GearTextAnimater(true);
        fireTimer = 0.0f;
    } else if (didPlayerShiftGear) {
        shiftBool = false;
        fireTimer = 0.0f;
        notificationGear = 0;
        didPlayerShiftGear = false;
        hintFingerGear = 0;
        RaceScreens::Gate().ParmakKiller(0.2f);
    }
}

void Player::EngineCooler() {
    const int g = vehicle->currentGear;
    const int top = topGear_;
    if (CarRemote().gearBreakSystemActive && g == top) {
        timerControl = false;
        return;
    }
    if (InEventScene()) return;
    // coolerControl marks that the needle is already in the hot range, so timerControl is written
    // on entering and leaving it and not in between.
    if (devir >= 0.75f && g < top && !coolerControl) {
        coolerControl = true;
        timerControl = true;
    } else if (devir < 0.75f && coolerControl) {
        coolerControl = false;
        timerControl = false;
    }
}

void Player::CarAngleControl() {
    bool grounded = false;
    for (engine::WheelCollider* w : vehicle->_wheels.wheels)
        grounded = grounded || (w && w->isGrounded());
    engine::Rigidbody* body = vehicle->ms_Rigidbody;
    if (!body) return;
    if (!grounded) {
        const Vector3 from =
            raycastObj ? raycastObj->transform()->position() : transform()->position();
        // The spin is stopped when nothing lies within 3 units ahead and the tilt is over the
        // limit. The x read here is a quaternion component and not degrees: for a plain pitch 0.1
        // is about 11.5 degrees.
        if (!engine::Physics::Raycast(from, transform()->forward(), 3.0f, layerMask) &&
            engine::Mathf::Abs(transform()->rotation().x) > angularAngleLimit) {
            body->SetAngularVelocity(Vector3{});
            rayControl = true;
        }
    } else if (rayControl) {
        // First frame with a wheel down after such a stop: the pitch rate is set to -0.5 once,
        // while the yaw and roll rates are kept.
        const Vector3 av = body->angularVelocity();
        body->SetAngularVelocity(Vector3{-0.5f, av.y, av.z});
        rayControl = false;
    }
}

// ---- stall and start hint -------------------------------------------------------

void Player::EngineStopper() {
    StartCoroutine(EngineStopRoutine());
    if (!gasBreakSystemActive) RaceScreens::Gate().EngineStopFunc();
}

engine::Routine Player::EngineStopRoutine() {
    // Stays set after the routine ends; GearEngage clears it for gears 1 to 8.
    isEngineStoppedCoroutineWorking = true;
    co_await engine::WaitForSeconds{0.15f};
    Orvex::Event("user_engineStop", GameManager::Level(),
                 Params::New()
                     .Set("gear", vehicle->currentGear)
                     .Set("currentSpeed", SpeedText(vehicle->KMh)));
    // The knob goes back to its starting slot, which is neutral with the engine off.
    RaceScreens::Gate().KnobToNeutral();
    GameManager::SetTutorial(0);
    hintFingerGear = 1;
    RaceScreens::Gate().TutorialSignalFinger(1);
}

void Player::PlayerStartCheck() {
    StartCoroutine(PlayerStartCheckRoutine());
}

engine::Routine Player::PlayerStartCheckRoutine() {
    // True while the half-second wait runs, so a caller can tell that a hint is already on its
    // way.
    playerStartCheckCoroutineWorking = true;
    co_await engine::WaitForSeconds{0.5f};
    hintFingerGear = 1;
    RaceScreens::Gate().TutorialSignalFinger(1);
    playerStartCheckCoroutineWorking = false;
}

// ---- manual shifts ----------------------------------------------------------------

void Player::GearEngage(int gearIndex) {
    vehicle->changinGearsAuto = false;
    // Any index outside 1 to 8 means neutral and turns the engine off. A real gear also rearms the
    // stall test and tells Tutorial that a shift has happened.
    if (gearIndex >= 1 && gearIndex <= 8) {
        isEngineStoppedCoroutineWorking = false;
        vehicle->theEngineIsRunning = true;
        vehicle->currentGear = gearIndex;
        GameManager::SetTutorial(1);
        didPlayerShiftGear = true;
        Vibrate(50);
        return;
    }
    vehicle->theEngineIsRunning = false;
    vehicle->currentGear = 0;
    Vibrate(50);
}

// ---- pickups and blocks -------------------------------------------------------------

void Player::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("FinishBlock")) {
        FinishBlock* block = go->GetComponent<FinishBlock>();
        if (!block) block = go->GetComponentInParent<FinishBlock>();
        if (block) {
            block->ConfettiFire();
            finishFactor = block->factor;
        }
        Vibrate(50);
    } else if (go->CompareTag("ches")) {
        TakeKey = true;
        other->SetIsTrigger(true);
        engine::Destroy(go);
        Vibrate(100);
        RaceScreens::ChestKeys().StartKey();
        RaceScreens::Sound().Play("Transform");
    } else if (go->CompareTag("Money")) {
        other->SetIsTrigger(true);
        engine::Destroy(go);
        RaceScreens::Sound().Play("MoneyCatch");
        if (MoneyPatical) MoneyPatical->Play();
        ++bonusMoney;
    }
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject() && collision.gameObject()->CompareTag("Road"))
        Orvex::Event("vehicle_hit_the_road", GameManager::Level(),
                     Params::New().Set("currentSpeed", SpeedText(vehicle->KMh)));
}

// ---- explosion and tumble --------------------------------------------------------------

void Player::EngineExploder() {
    if (levelManager)
        for (engine::GameObject* enemy : levelManager->enemyList)
            if (Vehicle* v = enemy ? enemy->GetComponent<Vehicle>() : nullptr)
                v->EnemyFreezer(true);
    // 6000 of upward impulse applied 1.5 units ahead of the car's origin, so the push also tips
    // the nose up.
    if (engine::Rigidbody* body = vehicle->ms_Rigidbody)
        body->AddForceAtPosition(Vector3{0.0f, 12.0f * 500.0f, 0.0f},
                                 transform()->position() + transform()->forward() * 1.5f,
                                 engine::ForceMode::Impulse);
    StartCoroutine(ExploderRoutine());
}

engine::Routine Player::ExploderRoutine() {
    co_await engine::WaitForSeconds{1.0f};
    // A continue paid within the second has the race running again; pinning
    // the car now would leave it stuck on the road for the rest of the race.
    if (LevelManager::gameState != GameState::Pause) co_return;
    if (engine::Rigidbody* body = vehicle->ms_Rigidbody) {
        body->SetIsKinematic(true);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    }
}

// Upright, facing down the road, at rest.
void Player::PlaceStillAt(Vector3 at) {
    // Transform and body are both set so the two agree on the pose, and the velocities are cleared
    // so the car does not carry on with its old motion.
    transform()->SetPosition(at);
    transform()->SetRotation(engine::Quaternion::identity());
    if (engine::Rigidbody* body = vehicle->ms_Rigidbody) {
        body->SetPosition(at);
        body->SetRotation(engine::Quaternion::identity());
        body->SetVelocity(Vector3{});
        body->SetAngularVelocity(Vector3{});
    }
}

void Player::SettleAfterExplosion() {
    // The blast lifts the nose; a car landing a degree off straight drifts
    // out of its narrow lane and falls, and a fallen car never finishes.
    Vector3 at = transform()->position();
    at.x = laneX;
    PlaceStillAt(at);
}

void Player::BackOntoTheRoad() {
    const Vector3 here = transform()->position();
    // Straight down onto the lane from well above any road piece's rise.
    const Vector3 probe{laneX, startHeight + 60.0f, here.z - 25.0f};
    engine::RaycastHit hit;
    // At z 300 the probe goes down at z 275, from 60 above the start height to 140 below it. If it
    // misses, the car is left as it is and Update tries again while it is still too low.
    if (!engine::Physics::Raycast(probe, Vector3::down(), hit, 200.0f, layerMask)) {
        Log::Warning("PLAYER",
                     "the car left the road at z {:.0f}; no road under its lane at z {:.0f} to put "
                     "it back on",
                     here.z, probe.z);
        return;
    }
    // The 2 units of clearance let the car drop onto its wheels instead of starting inside the
    // road.
    const Vector3 at{laneX, hit.point.y + 2.0f, hit.point.z};
    PlaceStillAt(at);
    StartCoroutine(Blink());
}

void Player::ters() {
    if (engine::Rigidbody* body = vehicle->ms_Rigidbody) {
        // Unlike PlaceStillAt this leaves the car where it stands and rights it in place.
        body->SetVelocity(Vector3{});
        body->SetRotation(engine::Quaternion::identity());
    }
    transform()->SetRotation(engine::Quaternion::identity());
    StartCoroutine(Blink());
}

engine::Routine Player::Blink() {
    return Vehicle::BlinkParts(gameObject(), counter);
}

// ---- effects ------------------------------------------------------------------------------

void Player::BackFireStarter() {
    for (engine::ParticleSystem* ps : backFireParticles)
        if (ps) ps->Play();
}

void Player::BackSmokeStarter() {
    if (backSmokeParticle) backSmokeParticle->Play();
}

void Player::SpeedLineStarter() {
    if (speedLinesParticle) speedLinesParticle->Play();
}

void Player::WheelSmoker() {
    engine::Transform* effects = transform()->Find("Effects");
    if (!effects) return;
    // The smoke is placed at the anchor's world position without a parent, so it does not follow
    // the car.
    for (int i = 0; i < 2; ++i)
        if (engine::Transform* anchor = effects->Find("ExhaustAnchor" + std::to_string(i)))
            Prefabs::Instantiate("Particles/Car_smoke", anchor->position(),
                                 engine::Quaternion::identity());
}

void Player::FireHoleFunc() {
    for (engine::ParticleSystem* ps : fireParticleEmission) SetEmitting(ps, true);
}

void Player::FireHoleCloserFunc() {
    // Emission is cut but the systems are not stopped, so flames already out can burn down.
    for (engine::ParticleSystem* ps : fireParticleEmission)
        if (ps) ps->emission.enabled = false;
}

void Player::SpeedWindStarter() {
    // Set even when the car has no wind effect; otherwise Update would call this again each frame
    // above 90 km/h.
    windParticleEmission = true;
    windBool = true;
    SetEmitting(windParticle, true);
}

void Player::SpeedWindCloser() {
    windParticleEmission = false;
    windBool = false;
    if (windParticle) windParticle->emission.enabled = false;
}
