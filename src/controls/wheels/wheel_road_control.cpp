/*
 * Applies the rules of the current stretch to the car on every physics step of a running race.
 * Entering a tagged volume sets the terrain flags, and TerrainStep then passes them through the
 * water, normal road and ice rules in turn. Each rule compares its stretch with the wheel sets
 * that are showing, and either brakes the car and plays the struggle or hands the wheels back to
 * the drive model. The rules also run outside their own stretch, since that is where they stop
 * their effects and animations. Start has to find the vehicle first; until then a step does
 * nothing.
 */
#include "controls/wheels/wheel_road_control.h"

#include "controls/wheels/shift_wheel_knob.h"
#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

wheelroadcontrol* wheelroadcontrol::instance = nullptr;

namespace {

const Vector3 kSunk{0.0f, -1.0f, 0.0f};  // below the rest position, m

// Moves `t` the fraction min(1, rate × dt) of the way from where it is to `rest + offset`.
void EaseLocal(Transform* t, Vector3 rest, Vector3 offset, float rate, float dt) {
    if (!t) return;
    // At rate 10 and a step of 0.02 s this covers 0.2 of the distance left, so the motion slows as
    // it nears the target. The cap at 1 matters because LerpUnclamped would overshoot on a long
    // step.
    const float f = engine::Mathf::Min(1.0f, rate * dt);
    t->SetLocalPosition(Vector3::LerpUnclamped(t->localPosition(), rest + offset, f));
}

// Turns `t`'s local rotation toward a pitch of `degrees` by the fraction rate × dt.
void EasePitch(Transform* t, float degrees, float rate, float dt) {
    if (!t) return;
    // The target has no yaw or roll, so any of either is eased out along with the pitch.
    t->SetLocalRotation(Quaternion::Slerp(t->localRotation(),
                                          Quaternion::Euler(degrees, 0.0f, 0.0f),
                                          engine::Mathf::Clamp01(rate * dt)));
}

Transform* Of(const WheelSetParts& set) {
    // A set the car lacks gives null, which both easing helpers skip.
    return set.root ? set.root->transform() : nullptr;
}

}  // namespace

void wheelroadcontrol::Awake() {
    instance = this;
}

void wheelroadcontrol::OnDestroy() {
    // A newer component may have taken the pointer over in its Awake; only the current holder
    // clears it.
    if (instance == this) instance = nullptr;
}

void wheelroadcontrol::Start() {
    vehicle_ = GetComponent<Vehicle>();
    parts_ = WheelCarParts::Of(gameObject());
    // Read once, before any step can move the body. Taken later, a half-sunk position would become
    // the height the car returns to.
    if (parts_.body) bodyRest_ = parts_.body->localPosition();
    raceLevel_ = GameManager::Level();
}

void wheelroadcontrol::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Coins and chest keys lie inside the stretches: picking one up is no
    // change of terrain, and a car on the wrong wheels stays braked.
    if (other->CompareTag("Money") || other->CompareTag("ches")) return;
    // All three flags are rewritten on each entry, so a volume with any other tag clears them.
    // Nothing resets them on exit: the car counts as in a stretch until it enters the next volume.
    water = other->CompareTag("waterarea");
    ıce = other->CompareTag("ıcearea");
    normal = other->CompareTag("normalarea");
}

void wheelroadcontrol::FixedUpdate() {
    if (LevelManager::gameState != GameState::Normal || !GetComponent<Player>()) return;
    TerrainStep(engine::Time::deltaTime());
}

bool wheelroadcontrol::Shown(WheelSetKind kind) const {
    const engine::GameObject* set = parts_.set(kind).root;
    // A missing set counts as not shown, so it never makes the car struggle.
    return set && set->activeSelf();
}

void wheelroadcontrol::TerrainStep(float dt) {
    if (!vehicle_) return;
    Water(dt);
    NormalRoad();
    Ice();
    // braking_ limits this release to the first step after a braked one; later steps outside the
    // stretches leave the brake torque alone.
    if (!water && !normal && !ıce && braking_) {
        // Left for a volume of no stretch: the last step's brake must not hold the car for good.
        for (engine::WheelCollider* w : vehicle_->_wheels.wheels)
            if (w) w->SetBrakeTorque(0.0f);
        braking_ = false;
    }
}

void wheelroadcontrol::Braking() {
    for (engine::WheelCollider* w : vehicle_->_wheels.wheels) {
        if (!w) continue;
        w->SetMotorTorque(kBrakeMotorTorque);
        // At 60 km/h each wheel gets 300 N·m of brake torque. It shrinks with the speed, down to
        // none at a standstill.
        w->SetBrakeTorque(kBrakeTorquePerKmh * vehicle_->KMh);
    }
    braking_ = true;
}

void wheelroadcontrol::Driving() {
    for (engine::WheelCollider* w : vehicle_->_wheels.wheels) {
        if (!w) continue;
        w->SetBrakeTorque(0.0f);
        // Replaces the negative motor torque that Braking leaves on the wheels.
        w->SetMotorTorque(vehicle_->VehicleTorque(w));
    }
    braking_ = false;
}

void wheelroadcontrol::EaseHome(float dt, float bodyRate, float normalRate) {
    EaseLocal(parts_.body, bodyRest_, Vector3{}, bodyRate, dt);
    // The wheel sets rest at their local origin, while the body rests where Start found it. The
    // water set is absent because no rule moves it from its place.
    EaseLocal(Of(parts_.set(WheelSetKind::Normal)), Vector3{}, Vector3{}, normalRate, dt);
    EaseLocal(Of(parts_.set(WheelSetKind::Ice)), Vector3{}, Vector3{}, 0.7f, dt);
}

// 1. Water: the wrong wheels sink the car nose down; the water wheels paddle it level.
void wheelroadcontrol::Water(float dt) {
    WheelSetParts& waterSet = parts_.set(WheelSetKind::Water);
    if (water && !normal && !ıce) {
        // Either wrong set is enough. A car showing neither falls to the driving branch, whether
        // or not its water set is visible.
        if (Shown(WheelSetKind::Normal) || Shown(WheelSetKind::Ice)) {
            Braking();
            EaseLocal(parts_.body, bodyRest_, kSunk, 0.5f, dt);
            // Both sets sink, including a hidden one, so a swap between them in the water shows
            // wheels at a similar depth. At 0.02 s a step the wheels cover 1.4% of the remaining
            // way and the body 1%.
            EaseLocal(Of(parts_.set(WheelSetKind::Normal)), Vector3{}, kSunk, 0.7f, dt);
            EaseLocal(Of(parts_.set(WheelSetKind::Ice)), Vector3{}, kSunk, 0.7f, dt);
            EasePitch(parts_.body, -13.0f, 0.7f, dt);
            ShowEffect(parts_.waterStruggle, true);
        } else {
            Driving();
            ShowEffect(waterSet.matching, true);
            EaseHome(dt, 10.0f, 10.0f);
            EasePitch(parts_.body, -7.0f, 0.5f, dt);
            EasePitch(Of(waterSet), -7.0f, 0.5f, dt);
            ShowEffect(parts_.waterStruggle, false);
        }
        // Skips the recovery below, which would lift and level the car again in the same step.
        return;
    }
    // Runs on every step outside water, so a car that leaves it half sunk keeps rising on the next
    // stretch. Once everything is at rest it changes nothing.
    EaseHome(dt, 10.0f, 10.0f);
    EasePitch(parts_.body, 0.0f, 15.0f, dt);
    ShowEffect(waterSet.matching, false);
    ShowEffect(parts_.waterStruggle, false);
}

// 2. Normal road: ice and water wheels struggle on the asphalt.
void wheelroadcontrol::NormalRoad() {
    WheelSetParts& ice = parts_.set(WheelSetKind::Ice);
    WheelSetParts& waterSet = parts_.set(WheelSetKind::Water);
    // Computed on every step, whatever the stretch, so that the calls below also stop the shaking
    // and the effects after a wheel change or on leaving the road.
    const bool struggling =
        normal && !water && !ıce && (Shown(WheelSetKind::Ice) || Shown(WheelSetKind::Water));
    if (struggling) {
        Braking();
        if (raceLevel_ == 1)
            ShowFinger(1);
        else
            HideFinger();
    }
    RunAnimator(ice.animator, struggling);
    RunAnimator(parts_.bodyAnimator, struggling);
    ShowEffect(ice.struggle, struggling);
    ShowEffect(waterSet.struggle, struggling);
    // The terrain test is repeated because struggling is also false on water and ice. Without it,
    // Driving would undo the braking Water applied earlier in the same step.
    if (normal && !water && !ıce && !struggling) {
        HideFinger();
        Driving();
    }
}

// 3. Ice: the normal and water wheels slide; the ice wheels bite.
void wheelroadcontrol::Ice() {
    WheelSetParts& normalSet = parts_.set(WheelSetKind::Normal);
    WheelSetParts& waterSet = parts_.set(WheelSetKind::Water);
    WheelSetParts& ice = parts_.set(WheelSetKind::Ice);
    const bool onIce = ıce && !water && !normal;
    if (onIce && (Shown(WheelSetKind::Normal) || Shown(WheelSetKind::Water))) {
        Braking();
        if (raceLevel_ == 1)
            ShowFinger(3);
        else
            HideFinger();
        RunAnimator(normalSet.animator, true);
        RunAnimator(waterSet.animator, true);
        // Leaves before the calls below, which would stop the two animators just started.
        return;
    }
    if (onIce) {
        Driving();
        HideFinger();
    }
    // Reached off the ice as well as on the right wheels, so both cases end the sliding animation.
    RunAnimator(normalSet.animator, false);
    RunAnimator(waterSet.animator, false);
    ShowEffect(ice.matching, onIce);
}

void wheelroadcontrol::ShowFinger(int slotIndex) {
    if (shiftWheelKnob* knob = shiftWheelKnob::instance)
        knob->ShowFingerOn(slotIndex, shiftWheelKnob::kFingerPivotRace);
}

void wheelroadcontrol::HideFinger() {
    // Runs on every matching step, so a scene without the knob or its finger object has to pass
    // quietly.
    if (shiftWheelKnob* knob = shiftWheelKnob::instance; knob && knob->tutorialParmak)
        knob->tutorialParmak->SetActive(false);
}
