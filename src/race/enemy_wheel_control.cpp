/*
 * Matches a rival's wheel set to the stretch it drives on, sets its wheel torques there, and
 * animates the body, sets and particles. Entering a trigger records the stretch and starts Change,
 * which waits and then shows the new set. FixedUpdate refreshes the wait and the torques, Update
 * the visuals. Both work from stretch_ and shown_, which disagree during the wait, and that
 * disagreement is what slows and sinks the rival. Start must run first, since it caches the parts
 * and their rest positions.
 */
#include "race/enemy_wheel_control.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/vehicle.h"

using engine::Vector3;

namespace {

engine::ParticleSystem* EffectAt(engine::Transform* root, const char* path) {
    engine::Transform* t = root ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
}

// Acts only on a change of state, so Visuals can call it every frame without restarting a running
// effect.
void Switch(engine::ParticleSystem* ps, bool on) {
    if (!ps) return;
    if (on && !ps->isPlaying()) ps->Play();
    if (!on && ps->isPlaying()) ps->Stop();
}

// Moves `from` the fraction clamp(rate × dt) of the way to `to`.
Vector3 Ease(Vector3 from, Vector3 to, float rate, float dt) {
    // At rate 10 and a 0.02 s frame, a step covers 0.2 of the gap that is left, so motion slows
    // near the target. The clamp matters because the lerp has none: a frame of 0.2 s would give 2
    // and overshoot.
    return Vector3::LerpUnclamped(from, to, engine::Mathf::Clamp01(rate * dt));
}

void EaseLocal(engine::Transform* t, Vector3 to, float rate, float dt) {
    if (t) t->SetLocalPosition(Ease(t->localPosition(), to, rate, dt));
}

void EasePitch(engine::Transform* t, float degrees, float rate, float dt) {
    if (!t) return;
    // The target is a whole rotation, so any local yaw or roll is eased to zero along with the
    // pitch.
    const engine::Quaternion target = engine::Quaternion::Euler(degrees, 0.0f, 0.0f);
    t->SetLocalRotation(
        engine::Quaternion::Slerp(t->localRotation(), target, engine::Mathf::Clamp01(rate * dt)));
}

}  // namespace

void enemywheelcontrol::Start() {
    if (!vehicle) vehicle = GetComponent<Vehicle>();
    body_ = transform()->Find("Body");
    // Rest positions are read before Visuals moves anything; read later, they could capture a
    // sunken pose and the part would never rise fully.
    if (body_) bodyRest_ = body_->localPosition();
    const char* names[3] = {"Wheels/Normal", "Wheels/Ice", "Wheels/Water"};
    // The order must follow the WheelSet enumerators, because indices and enum values are cast
    // into each other.
    for (int i = 0; i < 3; ++i) {
        engine::Transform* t = transform()->Find(names[i]);
        sets_[i] = t ? t->gameObject() : nullptr;
        if (t) setRest_[i] = t->localPosition();
    }
    // With several sets active the last one counts; with none, shown_ stays Normal.
    for (int i = 0; i < 3; ++i)
        if (sets_[i] && sets_[i]->activeSelf()) shown_ = static_cast<WheelSet>(i);
}

engine::GameObject* enemywheelcontrol::SetObject(WheelSet set) const {
    return sets_[static_cast<int>(set)];
}

void enemywheelcontrol::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (other->CompareTag("waterarea")) {
        inWater = true;
        ıce = false;
        stretch_ = Stretch::Water;
        TransformWater();
    } else if (other->CompareTag("ıcearea")) {
        // The tag is spelled with a dotless ı; a plain i would not match it.
        ıce = true;
        inWater = false;
        stretch_ = Stretch::Ice;
        TransformIce();
    } else if (other->CompareTag("normalarea")) {
        inWater = false;
        ıce = false;
        stretch_ = Stretch::Normal;
        TransformNormal();
    }
}

void enemywheelcontrol::OnTriggerExit(engine::Collider* other) {
    if (!other) return;
    // Neighbouring areas can overlap. If ice is entered before water is left, stretch_ is already
    // Ice, and the late water exit must not clear it.
    const bool leaves = (other->CompareTag("waterarea") && stretch_ == Stretch::Water) ||
                        (other->CompareTag("ıcearea") && stretch_ == Stretch::Ice) ||
                        (other->CompareTag("normalarea") && stretch_ == Stretch::Normal);
    if (leaves) stretch_ = Stretch::None;
}

void enemywheelcontrol::TransformWater() {
    StartCoroutine(Change(WheelSet::Water));
}
void enemywheelcontrol::TransformIce() {
    StartCoroutine(Change(WheelSet::Ice));
}
void enemywheelcontrol::TransformNormal() {
    StartCoroutine(Change(WheelSet::Normal));
}

engine::Routine enemywheelcontrol::Change(WheelSet target) {
    co_await engine::WaitForSeconds{time};
    // Compared after the wait, since another change may have shown the target in the meantime.
    const bool already = shown_ == target;
    for (int i = 0; i < 3; ++i) {
        engine::ParticleSystem* ps =
            EffectAt(transform(), ("TransformEffects/Effect" + std::to_string(i)).c_str());
        if (!ps) continue;
        ps->Play();
        // Clearing straight after Play leaves no visible burst when the set does not change.
        if (already) ps->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    Show(target);
}

void enemywheelcontrol::Show(WheelSet set) {
    for (int i = 0; i < 3; ++i)
        if (sets_[i]) sets_[i]->SetActive(i == static_cast<int>(set));
    shown_ = set;
}

void enemywheelcontrol::FixedUpdate() {
    const engine::Transform* player = Player::instance ? Player::instance->transform() : nullptr;
    // A rival level with or ahead of the player changes wheels slowly; one behind changes at once.
    time = (player && player->position().z <= transform()->position().z) ? 2.5f : 0.0f;
    if (LevelManager::gameState == GameState::Normal && stretch_ != Stretch::None) ApplyStretch();
}

void enemywheelcontrol::ApplyStretch() {
    if (!vehicle) return;
    // The enums cannot be compared by cast: Stretch starts with None, so its Ice is 2 while the
    // Ice of WheelSet is 1.
    const bool suits = (stretch_ == Stretch::Water && shown_ == WheelSet::Water) ||
                       (stretch_ == Stretch::Ice && shown_ == WheelSet::Ice) ||
                       (stretch_ == Stretch::Normal && shown_ == WheelSet::Normal);
    for (engine::WheelCollider* w : vehicle->_wheels.wheels) {
        if (!w) continue;
        if (suits) {
            // Releases the brake that the other branch may have left on; without this the right
            // wheels would still drag.
            w->SetBrakeTorque(0.0f);
            w->SetMotorTorque(vehicle->VehicleTorque(w));
        } else {
            // The motor pushes backwards while the brake grows with speed: a KMh of 60 gives 1200,
            // a standstill 0.
            w->SetMotorTorque(-100.0f);
            w->SetBrakeTorque(20.0f * vehicle->KMh);
        }
    }
}

void enemywheelcontrol::Update() {
    Visuals(engine::Time::deltaTime());
}

void enemywheelcontrol::Visuals(float dt) {
    engine::Transform* normal = sets_[0] ? sets_[0]->transform() : nullptr;
    engine::Transform* ice = sets_[1] ? sets_[1]->transform() : nullptr;
    engine::Transform* water = sets_[2] ? sets_[2]->transform() : nullptr;
    const bool inWaterNow = stretch_ == Stretch::Water;
    const bool waterWheels = shown_ == WheelSet::Water;
    // Keeps x and z and lowers only the local height, to -1.
    auto sunk = [](Vector3 rest) { return Vector3{rest.x, -1.0f, rest.z}; };
    if (!inWaterNow) {
        EaseLocal(body_, bodyRest_, 10.0f, dt);
        EaseLocal(normal, setRest_[0], 10.0f, dt);
        EaseLocal(ice, setRest_[1], 0.7f, dt);
        EasePitch(body_, 0.0f, 15.0f, dt);
        Switch(EffectAt(water, "Splash"), false);
        Switch(EffectAt(transform(), "TransformEffects/Sinking"), false);
    } else if (!waterWheels) {
        // Only the body and these two sets sink; the water set is not the one showing in this
        // branch.
        EaseLocal(body_, sunk(bodyRest_), 0.5f, dt);
        EaseLocal(normal, sunk(setRest_[0]), 0.7f, dt);
        EaseLocal(ice, sunk(setRest_[1]), 0.7f, dt);
        EasePitch(body_, -13.0f, 0.7f, dt);
        Switch(EffectAt(transform(), "TransformEffects/Sinking"), true);
    } else {
        Switch(EffectAt(water, "Splash"), true);
        Switch(EffectAt(transform(), "TransformEffects/Sinking"), false);
        // Parts that sank during the wait come back up: rate 10 lifts the body and normal set
        // quickly, 0.7 the ice set slowly.
        EaseLocal(body_, bodyRest_, 10.0f, dt);
        EaseLocal(normal, setRest_[0], 10.0f, dt);
        EaseLocal(ice, setRest_[1], 0.7f, dt);
        // The body and the water set take the same pitch at the same rate, so they tilt together.
        EasePitch(body_, -7.0f, 0.5f, dt);
        EasePitch(water, -7.0f, 0.5f, dt);
    }
    // Ice: unsuiting wheels slide, ice wheels bite (their ice effect shows).
    const bool onIce = stretch_ == Stretch::Ice;
    const bool iceWheels = shown_ == WheelSet::Ice;
    // These switches run on every stretch, so leaving the ice also turns the effects off.
    Switch(EffectAt(normal, "Slide"), onIce && !iceWheels);
    Switch(EffectAt(water, "Slide"), onIce && !iceWheels);
    Switch(EffectAt(ice, "IceEffect"), onIce && iceWheels);
    // A normal stretch on ice or water wheels is a struggle.
    const bool struggle = stretch_ == Stretch::Normal && shown_ != WheelSet::Normal;
    Switch(EffectAt(ice, "Struggle"), struggle);
    Switch(EffectAt(water, "Struggle"), struggle);
}
