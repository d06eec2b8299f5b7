/*
 * Plays a timed blast and then hands control back to whoever asked for it. Blast builds a
 * short-lived effect object from three particle emitters, lights the flash, moves the camera,
 * plays the sound and stores the callback. Update then ages the blast, fades the flash and runs
 * the callback once the time is up. The effect object has its own, longer lifetime, so smoke still
 * hangs in the air after the callback has run.
 */
#include "outcome/engine_explosion.h"

#include <algorithm>
#include <utility>

#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "race/camera_controller.h"
#include "race/race_screens.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

EngineExplosion* EngineExplosion::instance = nullptr;

namespace {

const bool staticsRegistered =
    engine::AppStatics::Register([] { EngineExplosion::instance = nullptr; });

// Must cover the longest emitter: smoke is emitted for 1.2 s and each puff lives 2.2 s, so the
// last is gone at about 3.4 s.
constexpr float kEffectLifeSeconds = 3.5f;  // the smoke's last puff has gone by then

// BuildEffect fills this by position, so reordering the fields silently changes the effect. A
// negative gravity makes the particles rise.
struct Part {
    const char* name;
    Color color;
    int burst;   // particles at once
    float rate;  // then per second, over `emitSeconds`
    float emitSeconds;
    float lifetime, speed, size, radius, gravity;
};

ParticleSystem* Emitter(GameObject* parent, const Part& p) {
    GameObject* go = GameObject::Create(p.name, parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.looping = false;
    // The floor keeps the duration above zero for a part that only bursts.
    ps->main.duration = std::max(p.emitSeconds, 0.05f);
    ps->main.startColor = p.color;
    ps->main.startLifetime = p.lifetime;
    ps->main.startSpeed = p.speed;
    ps->main.startSize = p.size;
    ps->main.gravityModifier = p.gravity;
    ps->main.maxParticles = 400;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps->shape.type = ParticleSystem::ShapeType::Sphere;
    ps->shape.radius = p.radius;
    ps->emission.rateOverTime = p.rate;
    ps->emission.bursts.push_back({0.0f, p.burst});
    ps->Play(false);
    return ps;
}

}  // namespace

void EngineExplosion::Awake() {
    instance = this;
    if (flash) flash->gameObject()->SetActive(false);
}

void EngineExplosion::OnDestroy() {
    // Clears the pointer only if it is still ours, so a newer instance that has already registered
    // is kept.
    if (instance == this) instance = nullptr;
}

GameObject* EngineExplosion::BuildEffect(Vector3 at) {
    GameObject* root = GameObject::Create(kEffectName);
    root->transform()->SetPosition(at);
    // Fireball: a tight ball of hot puffs that swells, rises a little and burns out.
    Emitter(root, {kFireballName,
                   {1.0f, 0.78f, 0.35f, 1.0f},
                   45,
                   40.0f,
                   0.25f,
                   0.8f,
                   4.5f,
                   2.2f,
                   0.9f,
                   -0.25f});
    // Smoke: black puffs from the heart of it, rising and spreading after the fire.
    Emitter(root, {kSmokeName,
                   {0.12f, 0.11f, 0.11f, 0.85f},
                   14,
                   28.0f,
                   1.2f,
                   2.2f,
                   2.2f,
                   2.4f,
                   0.8f,
                   -0.18f});
    // Sparks and bits: thrown wide, falling back.
    Emitter(
        root,
        {kSparksName, {1.0f, 0.85f, 0.45f, 1.0f}, 70, 0.0f, 0.05f, 0.9f, 15.0f, 0.28f, 0.4f, 1.0f});
    engine::World::instance().Destroy(root, kEffectLifeSeconds);
    return root;
}

void EngineExplosion::Blast(Vector3 at, std::function<void()> then) {
    // The previous effect can still be smoking long after its blast ended, so it is removed
    // whether or not one is playing.
    if (GameObject* old = effect_.get()) engine::Destroy(old);
    effect_ = BuildEffect(at);
    then_ = std::move(then);
    blasting_ = true;
    age_ = 0.0f;
    if (flash) {
        flash->color.a = 1.0f;
        flash->gameObject()->SetActive(true);
    }
    if (CameraController* cam = CameraController::instance) {
        cam->Shake(kShakeMetres, kShakeSeconds);
        cam->FocusOnCar(true, kFocusSeconds);
    }
    RaceScreens::Sound().Play(kSound);
}

void EngineExplosion::Update() {
    if (!blasting_) return;
    age_ += engine::Time::deltaTime();
    if (flash) {
        // Linear fade: 0.2 s into the 0.4 s flash the alpha is 0.5.
        flash->color.a = std::clamp(1.0f - age_ / kFlashSeconds, 0.0f, 1.0f);
        if (age_ >= kFlashSeconds) flash->gameObject()->SetActive(false);
    }
    if (age_ < kSeconds) return;
    blasting_ = false;
    // The state is cleared and the callback moved out before the call, so a callback that starts
    // another Blast keeps its new timer and callback.
    std::function<void()> then = std::move(then_);
    then_ = nullptr;
    if (then) then();
}
