/*
 * Finds the wheel parts of a car by child path and builds the ones it lacks. WheelCarParts::Of
 * only looks parts up and skips what is absent; AddWheelTransformParts uses its result to add
 * animators, trails and components. The builders leave their animators disabled until RunAnimator
 * or a slot tap enables them. Paths, matching effects and trail colours share one order: normal,
 * ice, water.
 */
#include "controls/wheels/wheel_car_parts.h"

#include <string>

#include "controls/wheels/shiftanim.h"
#include "controls/wheels/wheel_road_control.h"
#include "controls/wheels/wheel_trail_control.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "race/vehicle.h"

using engine::AnimationTrack;
using engine::Animator;
using engine::AnimatorState;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// This order differs from the slot indices: ice is entry 1 here but slot 3, and water is entry 2
// here and slot 2. A slot index must not be used to pick an entry.
constexpr const char* kSetNames[3] = {"Wheels/Normal", "Wheels/Ice", "Wheels/Water"};
// The normal set has no matching effect; EffectAt takes the null path and returns null.
constexpr const char* kMatchingEffect[3] = {nullptr, "IceEffect", "Splash"};

engine::ParticleSystem* EffectAt(const Transform* root, const char* path) {
    const Transform* t = root && path ? root->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
}

// A state that shakes a part about its rest position, for as long as its animator is enabled.
Animator* StruggleAnimator(GameObject* holder, Transform* part, Vector3 restPosition) {
    auto* animator = holder->AddComponent<Animator>();
    AnimatorState state("Struggle");
    state.SetLoop(true).SetLength(0.3f);
    // The keys are absolute positions built from the rest position, so a part resting at a height
    // of 0.5 swings between 0.56 and 0.47. The last key equals the first, which keeps the loop
    // free of a jump.
    state.AddTrack(AnimationTrack::Of<Vector3>("struggle.position",
                                               [part](Vector3 p) { part->SetLocalPosition(p); },
                                               {{0.0f, restPosition},
                                                {0.1f, restPosition + Vector3{0.0f, 0.06f, 0.0f}},
                                                {0.2f, restPosition + Vector3{0.0f, -0.03f, 0.0f}},
                                                {0.3f, restPosition}}));
    animator->AddState(std::move(state));
    // Left enabled, the part would shake from the first frame, whatever the road.
    animator->SetEnabled(false);
    return animator;
}

// The squash of a wheel set that cannot grip: its wheels flatten and recover.
Animator* WheelStruggleAnimator(GameObject* set) {
    Transform* t = set->transform();
    auto* animator = set->AddComponent<Animator>();
    AnimatorState state("Struggle");
    state.SetLoop(true).SetLength(0.25f);
    // Scales the whole set, not each wheel: at 0.12 s it is 90% as high and 108% as wide and long,
    // and at 0.25 s it is back at full size for the next round.
    state.AddTrack(AnimationTrack::Of<Vector3>("struggle.scale",
                                               [t](Vector3 s) { t->SetLocalScale(s); },
                                               {{0.0f, Vector3{1.0f, 1.0f, 1.0f}},
                                                {0.12f, Vector3{1.08f, 0.9f, 1.08f}},
                                                {0.25f, Vector3{1.0f, 1.0f, 1.0f}}}));
    animator->AddState(std::move(state));
    animator->SetEnabled(false);
    return animator;
}

// The pop of the set's tyres when the wheels change; on the set's first element.
Animator* SwitchAnimator(GameObject* set) {
    Transform* setT = set->transform();
    if (setT->childCount() == 0) return nullptr;
    // Of looks for the switch animator on child 0 and for the struggle animator on the set itself,
    // so the two must stay on separate objects.
    auto* animator = setT->GetChild(0)->gameObject()->AddComponent<Animator>();
    AnimatorState state("Switch");
    state.SetLength(0.3f);
    for (int i = 0; i < 4 && i < setT->childCount(); ++i) {
        Transform* tyre = setT->GetChild(i)->Find("Tyre");
        if (!tyre) continue;
        // The wheel's index keeps the track names apart. A wheel without a Tyre child gets no
        // track, and the others still pop.
        state.AddTrack(AnimationTrack::Of<Vector3>("Tyre" + std::to_string(i) + ".scale",
                                                   [tyre](Vector3 s) { tyre->SetLocalScale(s); },
                                                   {{0.0f, Vector3{0.3f, 0.3f, 0.3f}},
                                                    {0.18f, Vector3{1.15f, 1.15f, 1.15f}},
                                                    {0.3f, Vector3{1.0f, 1.0f, 1.0f}}}));
    }
    animator->AddState(std::move(state));
    animator->SetEnabled(false);
    return animator;
}

// A ribbon behind the rear axle of a wheel set, shown with its set.
void WheelTrail(GameObject* set, engine::Color color) {
    float rearZ = 0.0f;
    Transform* setT = set->transform();
    // Children 2 and 3 count as the rear wheels, and half of each z gives their mean: -1.2 and
    // -1.4 make -0.6 - 0.7 = -1.3.
    for (int i = 2; i < 4 && i < setT->childCount(); ++i)
        rearZ += setT->GetChild(i)->localPosition().z * 0.5f;
    // The trail becomes one more child of the set. The wheels must keep indices 0 to 3, because
    // transformControl and SwitchAnimator find them by position.
    GameObject* go = GameObject::Create("Trail", set);
    go->transform()->SetLocalPosition(Vector3{0.0f, 0.03f, rearZ});
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    trail->time = 0.6f;
    trail->startWidth = 1.2f;
    trail->endWidth = 0.2f;
    trail->startColor = color;
    // The same colour with zero alpha, so the ribbon fades out towards its end without changing
    // hue.
    trail->endColor = engine::Color{color.r, color.g, color.b, 0.0f};
    // Off until wheelTrailControl finds the car on the ground in its Update.
    trail->emitting = false;
    go->AddComponent<wheelTrailControl>()->trail = trail;
}

}  // namespace

WheelCarParts WheelCarParts::Of(const GameObject* car) {
    WheelCarParts p;
    // Callers may pass null and get parts with nothing filled in.
    if (!car) return p;
    const Transform* t = car->transform();
    p.body = t->Find("Body");
    if (p.body) p.bodyAnimator = p.body->gameObject()->GetComponent<Animator>();
    // Looks for Effect0 to Effect2; shiftanim watches the first of them to tell whether a change
    // is running.
    for (int i = 0; i < 3; ++i)
        p.switchEffects[i] = EffectAt(t, ("TransformEffects/Effect" + std::to_string(i)).c_str());
    p.waterStruggle = EffectAt(t, "TransformEffects/Sinking");
    for (int i = 0; i < 3; ++i) {
        Transform* set = t->Find(kSetNames[i]);
        // A missing set leaves its entry unfilled, and the remaining sets are still looked up.
        if (!set) continue;
        WheelSetParts& s = p.sets[i];
        s.root = set->gameObject();
        s.animator = s.root->GetComponent<Animator>();
        if (set->childCount() > 0)
            s.switchAnimator = set->GetChild(0)->gameObject()->GetComponent<Animator>();
        s.struggle = EffectAt(set, "Struggle");
        s.matching = EffectAt(set, kMatchingEffect[i]);
    }
    return p;
}

void AddWheelTransformParts(GameObject* car) {
    WheelCarParts parts = WheelCarParts::Of(car);
    // Checked before anything is added, so a car that fails is left unchanged. Past this point the
    // body and the three set roots can be used without further null checks.
    if (!car || !parts.complete() || !parts.body) {
        engine::Log::Error("CONTROLS",
                           "car '{}' has no body or not all three wheel sets: no wheel "
                           "selector parts added",
                           car ? car->name : "(none)");
        return;
    }
    // Here and below a part is built only if the lookup found none, so animators and trails the
    // car already carries are kept.
    if (!parts.bodyAnimator) {
        Transform* cabin = parts.body->Find("Cabin");
        // Without a cabin the whole body shakes. The animator sits on the body in both cases,
        // since that is where Of looks for it.
        Transform* shaken = cabin ? cabin : parts.body;
        StruggleAnimator(parts.body->gameObject(), shaken, shaken->localPosition());
    }
    const engine::Color trailColors[3] = {
        {0.2f, 0.2f, 0.22f, 0.5f}, {0.9f, 0.97f, 1.0f, 0.7f}, {0.6f, 0.8f, 1.0f, 0.7f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* set = parts.sets[i].root;
        if (!parts.sets[i].animator) WheelStruggleAnimator(set);
        if (!parts.sets[i].switchAnimator) SwitchAnimator(set);
        if (!set->transform()->Find("Trail")) WheelTrail(set, trailColors[i]);
    }
    // The components come last: shiftanim collects its parts through Of when it starts, so the
    // sets should be finished by then.
    if (!car->GetComponent<wheelroadcontrol>()) car->AddComponent<wheelroadcontrol>();
    if (!car->GetComponent<shiftanim>()) car->AddComponent<shiftanim>();
}

void RunAnimator(Animator* animator, bool running) {
    // A call that changes nothing ends here, so an animation already running is not restarted by
    // asking for it again.
    if (!animator || animator->enabled() == running) return;
    if (!running) {
        // Goes back to the start of the state and applies it with a zero step before disabling.
        // Otherwise a wheel set stopped in mid-squash would stay at 0.9 of its height instead of
        // returning to 1.
        const std::string state = animator->currentStateName();
        if (!state.empty() && animator->Play(state, 0.0f)) animator->Advance(0.0f);
    }
    animator->SetEnabled(running);
}

void ShowEffect(engine::ParticleSystem* effect, bool shown) {
    if (!effect) return;
    // Acts only when the wanted state differs from the current one, so callers can repeat the same
    // request every frame.
    if (shown && !effect->isPlaying()) effect->Play();
    if (!shown && effect->isPlaying()) effect->Stop();
}
