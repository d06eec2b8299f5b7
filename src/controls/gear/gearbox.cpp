/*
 * Picks the gate layout for the car's transmission level, shows or hides it, and passes the race's
 * requests on to the knob of the gate on screen. Showing a layout wakes its knob, which registers
 * itself as ShiftKnob::instance; until then the forwarded calls do nothing, and ShiftTo answers
 * with a message.
 */
#include "controls/gear/gearbox.h"

#include <string>

#include "controls/gear/controls_context.h"
#include "controls/gear/shift_knob.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/level_manager.h"

Gearbox* Gearbox::instance = nullptr;

namespace {

constexpr int kEventSceneIndex = 1;  // the timed event's scene in build order

// Without a current world this is false, so the transmission level decides the layout.
bool InEventScene() {
    engine::World* w = engine::World::current();
    return w && w->activeScene().buildIndex == kEventSceneIndex;
}

}  // namespace

void Gearbox::Awake() {
    instance = this;
}

void Gearbox::OnDestroy() {
    // A panel destroyed late leaves a newer panel's registration in place.
    if (instance == this) instance = nullptr;
}

void Gearbox::Activater(bool status) {
    Activater(status, InEventScene());
}

void Gearbox::TutorialSignalFinger(int gear) {
    if (ShiftKnob* knob = ShiftKnob::instance) knob->TutorialSignalFinger(gear);
}

void Gearbox::ParmakKiller(float seconds) {
    if (ShiftKnob* knob = ShiftKnob::instance) knob->ParmakKiller(seconds);
}

void Gearbox::GearTextAnimater(bool up) {
    if (ShiftKnob* knob = ShiftKnob::instance) knob->GearTextAnimater(up);
}

void Gearbox::EngineStopFunc() {
    if (ShiftKnob* knob = ShiftKnob::instance) knob->EngineStopFunc();
}

void Gearbox::KnobToNeutral() {
    // This is a full shift with its animation, unlike PlaceOnFirstGear, which only sets the knob
    // down.
    if (ShiftKnob* knob = ShiftKnob::instance) knob->MoveThere(knob->startingSmallCircle);
}

void Gearbox::PlaceOnFirstGear() {
    if (ShiftKnob* knob = ShiftKnob::instance) knob->PlaceOnFirstGear();
}

std::string Gearbox::ShiftTo(int gear) {
    if (ShiftKnob* knob = ShiftKnob::instance) return knob->ShiftTo(gear);
    return "shift: the gear gate is not on screen";
}

// The result is always a valid index into layouts: -1 becomes 0 (the 5-gear gate) and 6 becomes 3
// (the 8-gear gate).
int Gearbox::LayoutFor(int transmissionLevel) {
    if (transmissionLevel >= 0 && transmissionLevel < kLayouts) return transmissionLevel;
    const int clamped = transmissionLevel < 0 ? 0 : kLayouts - 1;
    engine::Log::Error("CONTROLS",
                       "transmission level {} is outside 0..3: showing the {}-gear gate",
                       transmissionLevel, clamped + 5);
    return clamped;
}

void Gearbox::Activater(bool status, bool isEvent) {
    // Hiding looks the layout up again in the same way, so the level and the event flag must match
    // those used to show it.
    const int level = isEvent ? 0 : LayoutFor(GameManager::TransmissionUpgrade());
    engine::RectTransform* layout = layouts[level];
    if (!layout) {
        engine::Log::Error("CONTROLS", "gearbox has no layout for {} gears", level + 5);
        return;
    }
    // Set before ApplyTiptronicLayout, which moves and scales whatever trnsfrm points to.
    trnsfrm = layout;
    // The sprite name ends in the gear count: level 2 gives Special_Build_7. It is set before the
    // layout becomes active.
    if (!isEvent && LevelManager::specialbuildcartransform && gateImages[level])
        gateImages[level]->sprite =
            "Special_Build_Gears/Special_Build_" + std::to_string(level + 5);
    layout->gameObject()->SetActive(status);
    if (controls::Remote().tiptronicActivation && tiptronicButtons) {
        tiptronicButtons->SetActive(status);
        ApplyTiptronicLayout(level);
    }
}

void Gearbox::ApplyTiptronicLayout(int level) {
    trnsfrm->SetAnchoredPosition({-155.0f, 0.0f});
    // The long gates shrink more to leave room for the buttons.
    if (level >= 2) {
        trnsfrm->transform()->SetLocalScale({0.66f, 0.66f, 0.85f});
    } else {
        trnsfrm->transform()->SetLocalScale({0.8f, 0.8f, 0.85f});
        if (tiptronicButtons) tiptronicButtons->transform()->SetLocalScale({1.2f, 1.2f, 1.0f});
    }
}
