/*
 * Turns a tap on a slot into a wheel change. OnPress rejects taps that do not count, plays the
 * sound and the car's change animations and effects, then hands the selection to the knob. Missing
 * car parts are skipped and do not stop the selection.
 */
#include "controls/wheels/shift_wheel_slot.h"

#include "controls/wheels/shift_wheel_knob.h"
#include "controls/wheels/wheel_car_parts.h"
#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_screens.h"

void shiftWheelSlot::OnPress() {
    shiftWheelKnob* knob = shiftWheelKnob::instance;
    if (!knob) {
        engine::Log::Warning("CONTROLS", "wheel slot {} tapped with no selector knob in the scene",
                             index);
        return;
    }
    const GameState state = LevelManager::gameState;
    if (state != GameState::BeforeStart && state != GameState::Normal) return;
    if (knob->currentSmallCircle == this) return;

    RaceScreens::Sound().Play("Transform");
    WheelCarParts parts =
        WheelCarParts::Of(Player::instance ? Player::instance->gameObject() : nullptr);
    // All three sets get the animation, not just the visible one, because transformControl shows
    // the new set only later, in its own Update.
    for (WheelSetParts& set : parts.sets) {
        if (!set.switchAnimator) continue;
        set.switchAnimator->SetEnabled(true);
        set.switchAnimator->Play("Switch", 0.0f);  // every change pops again
    }
    for (engine::ParticleSystem* effect : parts.switchEffects)
        if (effect) effect->Play();
    knob->MoveThere(this);
    if (GameManager::Level() == 1) LevelManager::gameState = GameState::Normal;
}
