/*
 * Rates wheel changes and holds the game still for the ice lesson. Entering a stretch volume
 * stores the car's position; while the car stays inside, its z distance from there decides which
 * label lights up. Update counts both labels down and, while activetutoria is set, calls Freeze,
 * which clears the flag itself once the ice slot is selected.
 */
#include "controls/wheels/shiftanim.h"

#include "controls/wheels/freezgame.h"
#include "controls/wheels/shift_wheel_knob.h"
#include "controls/wheels/shift_wheel_slot.h"
#include "controls/wheels/wheel_car_parts.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "race/level_manager.h"

bool shiftanim::tutorialactive = false;

namespace {

// The wheel set that suits the stretch volume `area`, or none for another volume.
bool SuitingSet(const engine::Collider* area, WheelSetKind& kind) {
    // The tags must match exactly, including the dotless letter in the ice tag. When the result is
    // false, `kind` is left unset and must not be read.
    if (area->CompareTag("normalarea"))
        kind = WheelSetKind::Normal;
    else if (area->CompareTag("waterarea"))
        kind = WheelSetKind::Water;
    else if (area->CompareTag("ıcearea"))
        kind = WheelSetKind::Ice;
    else
        return false;
    return true;
}

// Gives null for a missing object or child, which ShowLabel and the countdown both accept.
engine::GameObject* Child(const engine::GameObject* go, int i) {
    return go && go->transform()->childCount() > i ? go->transform()->GetChild(i)->gameObject()
                                                   : nullptr;
}

}  // namespace

void shiftanim::Start() {
    // Gathered once, so the wheel sets and effects must be on the car before this runs.
    parts_ = WheelCarParts::Of(gameObject());
    if (!shift) shift = engine::GameObject::Find("Shift");
    if (!shift || shift->transform()->childCount() < 2)
        engine::Log::Warning("CONTROLS",
                             "no \"Shift\" object with a perfect and a late label: the wheel "
                             "change is not rated");
}

engine::GameObject* shiftanim::perfectLabel() const {
    return Child(shift, 0);
}
engine::GameObject* shiftanim::lateLabel() const {
    return Child(shift, 1);
}

void shiftanim::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    WheelSetKind kind;
    if (SuitingSet(other, kind)) triggerpos = transform()->position();
    activetutoria = other->CompareTag("Tutorialıce");
}

void shiftanim::OnTriggerStay(engine::Collider* other) {
    if (!other || LevelManager::gameState != GameState::Normal) return;
    WheelSetKind kind;
    if (!SuitingSet(other, kind)) return;
    const engine::GameObject* suiting = parts_.set(kind).root;
    // A slot tap plays this effect, so its playing time serves as the sign that a change is under
    // way.
    const engine::ParticleSystem* change = parts_.switchEffects[0];
    const bool changing = change && change->isPlaying();
    const float d = transform()->position().z - triggerpos.z;
    // Entering at z = 100 with the right set visible and the effect still playing at z = 100.7
    // gives d = 0.7, a perfect change. Wheels that matched long before have no effect running and
    // earn no label.
    if (suiting && suiting->activeSelf()) {
        if (d > kPerfectFrom && d < kPerfectTo && changing)
            ShowLabel(perfectLabel(), perfectSecondsLeft_);
    } else if (d > kLateAfter && !changing) {
        // Each further call past 2 m sets the 0.6 s again, so the label stays lit until that long
        // after the last one.
        ShowLabel(lateLabel(), lateSecondsLeft_);
    }
}

void shiftanim::ShowLabel(engine::GameObject* label, float& secondsLeft) {
    if (!label) return;
    label->SetActive(true);
    secondsLeft = kLabelSeconds;
}

void shiftanim::Update() {
    const float dt = engine::Time::deltaTime();
    auto count = [dt](engine::GameObject* label, float& secondsLeft) {
        // A timer at 0 or below is idle, so the label is switched off once, in the frame where the
        // time runs out.
        if (secondsLeft <= 0.0f) return;
        secondsLeft -= dt;
        if (secondsLeft <= 0.0f && label) label->SetActive(false);
    };
    count(perfectLabel(), perfectSecondsLeft_);
    count(lateLabel(), lateSecondsLeft_);
    if (activetutoria) Freeze();
}

void shiftanim::Freeze() {
    shiftWheelKnob* knob = shiftWheelKnob::instance;
    freezgame* overlay = freezgame::instance;
    // Looks at the selection, not at the knob's arrival: the tap sets it at once, so the freeze
    // can end before the knob has travelled.
    const bool iceSelected =
        knob && knob->currentSmallCircle && knob->currentSmallCircle->index == shiftWheelSlot::kIce;
    if (iceSelected) {
        engine::AudioListener::SetPaused(false);
        engine::Time::SetTimeScale(1.0f);
        activetutoria = false;
        if (overlay) overlay->Show(false);
        return;
    }
    // Applied again every frame until the ice slot is selected. Update has to keep running at time
    // scale 0, or the selection would go unnoticed.
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetPaused(true);
    if (knob) knob->ShowFingerOn(shiftWheelKnob::kIceSlot, shiftWheelKnob::kFingerPivotStart);
    if (overlay) overlay->Show(true);
}
