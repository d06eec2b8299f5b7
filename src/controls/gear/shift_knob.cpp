/*
 * Moves the gear knob through the gate and changes the car's gear along with it. Slot taps,
 * ShiftTo and the tiptronic buttons all end in MoveThere, which records the move and hands over to
 * GearControl. That judges the shift and chains the knob's tweens, whose callbacks engage the gear
 * through EngageForward or EngageNeutral. The car is therefore in neutral for part of the
 * animation, and currentSmallCircle names the target slot before the knob arrives there.
 */
#include "controls/gear/shift_knob.h"

#include <string>

#include "controls/gear/controls_context.h"
#include "controls/gear/indicatorcontroller.h"
#include "controls/gear/shift_rating.h"
#include "controls/gear/shift_slot.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "publisher/orvex.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

using engine::Log;
using engine::Vector2;

ShiftKnob* ShiftKnob::instance = nullptr;

namespace {

// In any other game state, slot taps and ShiftTo requests are ignored.
bool TapsCount(GameState s) {
    return s == GameState::BeforeStart || s == GameState::Normal;
}

// The gear slots of the gate: neutral and the forward gears the gearbox offers.
constexpr int kHighestGateGear = 8;

}  // namespace

// ---- lifecycle ------------------------------------------------------------------

void ShiftKnob::Awake() {
    instance = this;
    raceLevel_ = GameManager::Level();
    transmissionLevel_ = GameManager::TransmissionUpgrade();
    // The knob is awake from the moment its gate is shown, and a shift may come
    // before its first frame (the bots shift as soon as the start button is tapped).
    currentSmallCircle = startingSmallCircle;
    // PointOf reads the slot without a null check, so the test has to come first.
    if (startingSmallCircle) KnobRect()->SetAnchoredPosition(PointOf(startingSmallCircle));
}

void ShiftKnob::OnDestroy() {
    // When another gate's knob has registered since, its registration stays.
    if (instance != this) return;
    instance = nullptr;
}

void ShiftKnob::Start() {
    player = Player::instance;
    if (!gearText) gearText = GetComponentInChildren<engine::Text>();
    ShowReadOut("N");
    gearone = smallCircleList.size() > 1 ? smallCircleList[1] : nullptr;
    if (!startingSmallCircle)
        Log::Error("CONTROLS", "gear knob '{}' has no starting slot: it cannot move",
                   gameObject()->path());
    // Goes through the normal shift, so the car engages first gear too; level 1 leaves that shift
    // to the player.
    if (controls::Remote().firstgearauto && raceLevel_ != 1) MoveThere(SlotOf(1));
}

void ShiftKnob::Update() {
    if (!controls::Remote().tiptronicActivation) return;
    if (raceLevel_ == 1) LevelManager::gameState = GameState::Normal;
    if (go && currentSmallCircle) {
        // Matches the limit in Go: with 8 list entries at level 0, top is 8 - 2 = 6 and the button
        // goes off at index 5, which is also Go's cap of 8 - 3.
        const int top =
            static_cast<int>(smallCircleList.size()) - (transmissionLevel_ <= 1 ? 2 : 4);
        go->interactable = currentSmallCircle->index + 1 != top;
    }
}

// ---- helpers ----------------------------------------------------------------------

Player* ShiftKnob::Car() {
    // Looked up again while unset, because a shift can come before Start has run.
    if (!player) player = Player::instance;
    return player;
}

engine::RectTransform* ShiftKnob::KnobRect() const {
    return gameObject()->GetComponent<engine::RectTransform>();
}

// The slot must not be null. One without a rectangle counts as standing at the origin.
Vector2 ShiftKnob::PointOf(const ShiftSlot* slot) {
    auto* rect = slot->gameObject()->GetComponent<engine::RectTransform>();
    return rect ? rect->anchoredPosition() : Vector2{};
}

// A slot is returned only if its own index equals its place in the list, so a wrongly ordered list
// yields null instead of the wrong gear.
ShiftSlot* ShiftKnob::SlotOf(int gearIndex) const {
    if (gearIndex < 0 || gearIndex >= static_cast<int>(smallCircleList.size())) return nullptr;
    engine::GameObject* point = smallCircleList[gearIndex];
    ShiftSlot* slot = point ? point->GetComponent<ShiftSlot>() : nullptr;
    return slot && slot->index == gearIndex ? slot : nullptr;
}

void ShiftKnob::ShowReadOut(const std::string& text) {
    if (gearText) gearText->text = text;
}

// ---- taps and shifts ----------------------------------------------------------------

void ShiftKnob::SlotPressed(ShiftSlot& slot) {
    if (!TapsCount(LevelManager::gameState) || &slot == currentSmallCircle) return;
    // With tiptronic on, a tap does not move the knob, yet it still starts the race on level 1
    // below.
    if (!controls::Remote().tiptronicActivation) MoveThere(&slot);
    // Level 1 has no countdown: the first shift starts the race.
    if (GameManager::Level() == 1) LevelManager::gameState = GameState::Normal;
}

// An empty result means no error, which includes a request ignored because of the game state or
// because the knob is already at that slot. Unlike a tap, this moves the knob with tiptronic on as
// well.
std::string ShiftKnob::ShiftTo(int gear) {
    ShiftSlot* slot = SlotOf(gear);
    if (!slot) return "shift: gear " + std::to_string(gear) + " has no slot in the gate on screen";
    if (!TapsCount(LevelManager::gameState) || slot == currentSmallCircle) return "";
    MoveThere(slot);
    // Set after the move, so the shift that starts the race is not itself judged: GearControl
    // rates shifts only in the Normal state.
    if (GameManager::Level() == 1) LevelManager::gameState = GameState::Normal;
    return "";
}

void ShiftKnob::MoveThere(ShiftSlot* target) {
    if (!target) {
        Log::Error("CONTROLS", "gear knob: MoveThere needs a slot, got none");
        return;
    }
    Player* car = Car();
    if (!car || !car->vehicle) {
        Log::Error("CONTROLS", "gear knob: there is no player car to shift to slot {}",
                   target->index);
        return;
    }
    // GearControl starts the knob's path from previousSlot_, so it must be saved before
    // currentSmallCircle is overwritten. A first move with no current slot uses the target as its
    // own start.
    previousSlot_ = currentSmallCircle ? currentSmallCircle : target;
    currentSmallCircle = target;
    nextSmallCircle = nullptr;
    Vehicle& v = *car->vehicle;
    // Neutral is skipped, so lastGear keeps the last real gear across a shift through neutral.
    if (v.currentGear != 0) lastGear = v.currentGear;
    tempGear = v.currentGear + 1;
    // Read before GearControl, which may set currentGear to 0 at once; the observer needs the gear
    // the shift came from.
    const int fromGear = v.currentGear;
    const std::optional<bool> green = GearControl(target->index);
    RaceScreens::ShiftObserver().GearRequested(fromGear, target->index, green);
    Orvex::Event("user_changedGear", GameManager::Level(),
                 Params::New()
                     .Set("currentGear", static_cast<double>(target->index))
                     .Set("currentSpeed", std::to_string(static_cast<int>(v.KMh)) + " KMh"));
    ++totalGearMovement;
}

// Empty means the shift was not judged because the green-zone feature is off; otherwise the value
// says whether it was green. Car() is dereferenced unchecked, so the caller must have made sure
// there is a car, as GearControl does.
std::optional<bool> ShiftKnob::JudgeShift(Vehicle& vehicle) {
    const RemoteConfigManager& rc = controls::Remote();
    Player& car = *Car();
    if (!rc.greenAreaGearUpActivation) {
        car.BackFireStarter();
        return std::nullopt;
    }
    const bool inZone =
        Indicatorcontroller::instance && Indicatorcontroller::instance->NeedleInZone();
    if (inZone) {
        car.BackFireStarter();
        car.SpeedLineStarter();
        // The boost holds until Indicatorcontroller::Update sees the needle outside the zone and
        // restores the base torque.
        vehicle._vehicleTorque.engineTorque = RaceModes::DragActivation
                                                  ? rc.dragGreenAreaAcceleration
                                                  : rc.greenAreaGearUpAcceleration;
        if (RaceModes::DragActivation)
            Orvex::Event("Drag_mode_gear_changed_green_area", GameManager::DragLevel());
    } else {
        car.BackSmokeStarter();
        if (RaceModes::DragActivation)
            Orvex::Event("Drag_mode_gear_changed_not_green_area", GameManager::DragLevel());
    }
    if (ShiftRating::instance) ShiftRating::instance->Rate(inZone);
    return inZone;
}

// Drives the knob along the gate's channels: out of the old slot to height 0, sideways to the
// target's column, then into the slot. From (-60, 40) to (0, -40) the legs end at (-60, 0), (0, 0)
// and (0, -40). It returns the verdict at once, while the tweens are still to run.
std::optional<bool> ShiftKnob::GearControl(int gearIndex) {
    Player* car = Car();
    if (!car || !car->vehicle) return std::nullopt;
    Vehicle& v = *car->vehicle;
    engine::RectTransform* knob = KnobRect();
    const Vector2 from = previousSlot_ ? PointOf(previousSlot_) : knob->anchoredPosition();
    const ShiftSlot* targetSlot = SlotOf(gearIndex);
    // Without a matching slot the knob ends where it started, but the gear is still engaged.
    const Vector2 to = targetSlot ? PointOf(targetSlot) : from;
    const Vector2 outOfOldSlot{from.x, 0.0f};
    const Vector2 alongToTarget{to.x, 0.0f};
    v.changinGearsAuto = true;

    if (gearIndex >= 1 && gearIndex <= kHighestGateGear) {
        std::optional<bool> green;
        // Shifts made before the race is running stay unjudged, and green is left empty.
        if (LevelManager::gameState == GameState::Normal) green = JudgeShift(v);
        // Shared by both paths below. The gear engages as the last leg starts, not when the knob
        // comes to rest.
        auto intoSlot = [this, knob, to, gearIndex] {
            controls::AnchorMove(knob, to, kLegSeconds);
            EngageForward(gearIndex);
        };
        // From neutral there is no slot to leave, so the first leg is skipped.
        if (v.currentGear == 0) {
            controls::AnchorMove(knob, alongToTarget, kLegSeconds)->OnComplete(intoSlot);
            return green;
        }
        // The car drops out of gear immediately and stays so for the two legs before intoSlot
        // runs.
        v.currentGear = 0;
        controls::AnchorMove(knob, outOfOldSlot, kLegSeconds)
            ->OnComplete([this, knob, alongToTarget, intoSlot] {
                ShowReadOut("N");
                controls::AnchorMove(knob, alongToTarget, kLegSeconds)->OnComplete(intoSlot);
            });
        return green;
    }

    // Neutral (or an index past the forward gears): out of the slot, then along to neutral.
    v.currentGear = 0;
    // Only the column of the starting slot is used; the knob rests at height 0, in the cross
    // channel.
    const Vector2 neutral =
        startingSmallCircle ? Vector2{PointOf(startingSmallCircle).x, 0.0f} : Vector2{};
    controls::AnchorMove(knob, outOfOldSlot, kLegSeconds)->OnComplete([this, knob, neutral] {
        controls::AnchorMove(knob, neutral, kLegSeconds);
        // Runs as the sideways leg begins, not at its end.
        EngageNeutral();
    });
    return std::nullopt;
}

void ShiftKnob::EngageForward(int gearIndex) {
    // Called from a tween callback, by which time the car may be gone, so it is checked again.
    Player* car = Car();
    if (!car || !car->vehicle) return;
    // The car's engage step: gear in, engine running, stall handling over,
    // tutorial flag 1, a short pulse.
    car->GearEngage(gearIndex);
    ShowReadOut(std::to_string(gearIndex));
    if (tutorialParmak) {
        // Stops what is animating the finger's game object, so that it does not run against the
        // fade-out.
        engine::Tweens::Kill(tutorialParmak->gameObject());
        controls::Fade(tutorialParmak, 0.0f, 0.2f);
    }
}

void ShiftKnob::EngageNeutral() {
    Player* car = Car();
    if (!car || !car->vehicle) return;
    car->GearEngage(0);  // neutral, engine off, a short pulse
    ShowReadOut("N");
}

// Changes the knob, the current slot and the read-out alone: the car's gear is untouched, and
// nothing is judged or reported.
void ShiftKnob::PlaceOnFirstGear() {
    ShiftSlot* first = SlotOf(1);
    if (!first) {
        Log::Error("CONTROLS", "gear knob '{}' has no first-gear slot to stand on",
                   gameObject()->path());
        return;
    }
    engine::RectTransform* knob = KnobRect();
    // A shift still under way would otherwise go on moving the knob and engage its own gear in its
    // callbacks.
    engine::Tweens::Kill(knob);
    knob->SetAnchoredPosition(PointOf(first));
    currentSmallCircle = first;
    ShowReadOut("1");
}

// ---- tiptronic ------------------------------------------------------------------------

void ShiftKnob::Go() {
    if (GameManager::Level() == 1) LevelManager::gameState = GameState::Normal;
    if (!currentSmallCircle) return;
    // The highest index this button reaches: 8 entries at level 0 give 8 - 3 = 5, and 12 entries
    // at level 2 give 12 - 5 = 7.
    const int cap = static_cast<int>(smallCircleList.size()) - (transmissionLevel_ <= 1 ? 3 : 5);
    index = currentSmallCircle->index + 1;
    // Reaching the cap already switches the button off, so the last step up is made and no further
    // one is offered.
    if (index >= cap) {
        index = cap;
        if (go) go->interactable = false;
    }
    MoveThere(SlotOf(index));
    // After a step up there is a lower slot to return to.
    if (back) back->interactable = true;
    controls::Pulse(controls::kShortPulseMs);
}

void ShiftKnob::Back() {
    // Enabled before the slot check, since a step down makes room for a step up.
    if (go) go->interactable = true;
    if (!currentSmallCircle) return;
    index = currentSmallCircle->index - 1;
    // From index 1 the step lands on 0, neutral, and the down button goes off.
    if (index <= 0) {
        index = 0;
        if (back) back->interactable = false;
    }
    MoveThere(SlotOf(index));
    controls::Pulse(controls::kShortPulseMs);
}
