/*
 * Keeps the wheel selection and moves the knob to match it. A tap reaches MoveThere, which changes
 * currentSmallCircle at once, while gear and the glows change only when the last leg begins.
 * Update turns the selected slot into the three type flags, and MoveThere reads those flags to
 * learn which type is being left. Start takes the level's first slot from currentcontrol unless a
 * tap came earlier. The finger methods move a separate hint image and leave the selection alone.
 */
#include "controls/wheels/shift_wheel_knob.h"

#include "controls/wheels/shift_wheel_slot.h"
#include "controls/wheels/wheel_car_parts.h"
#include "controls/wheels/wheel_road_control.h"
#include "core/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/level_manager.h"
#include "race/player.h"

using engine::Vector2;

shiftWheelKnob* shiftWheelKnob::instance = nullptr;

namespace {

// The track points the first two legs pass, by the type the knob leaves and the target slot.
struct Travel {
    bool normal, water, ice;  // the type left
    int target;
    int via1, via2;
};
// Going from normal to ice passes list entry 4, then entry 5, then ends on slot 3. No row has the
// same type on both sides or all three flags false, so such a move finds no route.
constexpr Travel kTravels[] = {
    {true, false, false, shiftWheelKnob::kWaterSlot, shiftWheelKnob::kTrackUnderNormal,
     shiftWheelKnob::kTrackUnderWater},
    {true, false, false, shiftWheelKnob::kIceSlot, shiftWheelKnob::kTrackUnderNormal,
     shiftWheelKnob::kTrackUnderIce},
    {false, true, false, shiftWheelKnob::kNormalSlot, shiftWheelKnob::kTrackUnderWater,
     shiftWheelKnob::kTrackUnderNormal},
    {false, true, false, shiftWheelKnob::kIceSlot, shiftWheelKnob::kTrackUnderWater,
     shiftWheelKnob::kTrackUnderIce},
    {false, false, true, shiftWheelKnob::kNormalSlot, shiftWheelKnob::kTrackUnderIce,
     shiftWheelKnob::kTrackUnderNormal},
    {false, false, true, shiftWheelKnob::kWaterSlot, shiftWheelKnob::kTrackUnderIce,
     shiftWheelKnob::kTrackUnderWater},
};

}  // namespace

void shiftWheelKnob::Awake() {
    instance = this;
}

void shiftWheelKnob::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void shiftWheelKnob::Start() {
    player = Player::instance;
    // Runs before the starting slot is read below, because it may replace that slot to suit the
    // level or the road.
    currentcontrol();
    // A tap in the frame the selector appeared has chosen already; the start must not undo it.
    if (currentSmallCircle) return;
    currentSmallCircle = startingSmallCircle;
    PlaceOn(currentSmallCircle);
}

void shiftWheelKnob::Update() {
    // With nothing selected the index is 0, which fails the range check, so the flags keep their
    // last values.
    const int selected = currentSmallCircle ? currentSmallCircle->index : 0;
    if (selected < shiftWheelSlot::kNormal || selected > shiftWheelSlot::kIce) return;
    normal = selected == shiftWheelSlot::kNormal;
    water = selected == shiftWheelSlot::kWater;
    ice = selected == shiftWheelSlot::kIce;
}

engine::RectTransform* shiftWheelKnob::Rect(const engine::GameObject* go) const {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

shiftWheelSlot* shiftWheelKnob::SlotAt(int index) const {
    engine::GameObject* go = index >= 0 && index < static_cast<int>(smallCircleList.size())
                                 ? smallCircleList[index]
                                 : nullptr;
    return go ? go->GetComponent<shiftWheelSlot>() : nullptr;
}

void shiftWheelKnob::PlaceOn(const shiftWheelSlot* slot) {
    engine::RectTransform* knob = Rect(gameObject());
    engine::RectTransform* at = slot ? Rect(slot->gameObject()) : nullptr;
    if (!knob || !at) return;
    // The position can be copied directly because the knob and the slots are siblings. Without a
    // slot both the position and gear stay as they are.
    knob->SetAnchoredPosition(at->anchoredPosition());
    gear = slot->index;
}

void shiftWheelKnob::Highlight(int slotIndex) {
    if (normglow) normglow->SetActive(slotIndex == kNormalSlot);
    if (waterglow) waterglow->SetActive(slotIndex == kWaterSlot);
    if (ıceglow) ıceglow->SetActive(slotIndex == kIceSlot);
}

// Moves the knob from wherever it is now to `to`, then runs `then` if there is one. The tween
// carries the knob's rect as its target, and MoveThere relies on that to find and kill a leg in
// progress.
void shiftWheelKnob::Leg(Vector2 to, std::function<void()> then) {
    engine::RectTransform* knob = Rect(gameObject());
    if (!knob) return;
    engine::Tween* leg = engine::Tweens::To<Vector2>(
                             [knob] { return knob->anchoredPosition(); },
                             [knob](Vector2 p) { knob->SetAnchoredPosition(p); }, to, kLegSeconds)
                             ->SetTarget(knob);
    if (then) leg->OnComplete(std::move(then));
}

void shiftWheelKnob::MoveThere(shiftWheelSlot* target) {
    if (!target) return;
    // The route depends on the type selected until now: the flags are not updated yet.
    const bool fromNormal = normal, fromWater = water, fromIce = ice;
    // The selection stands even when the function returns below without moving the knob; gear and
    // the glows then keep their old values.
    currentSmallCircle = target;
    const Travel* route = nullptr;
    for (const Travel& t : kTravels)
        if (t.normal == fromNormal && t.water == fromWater && t.ice == fromIce &&
            t.target == target->index)
            route = &t;
    engine::RectTransform* knob = Rect(gameObject());
    // Index 0 only keeps the lookup in range when no route matched; the check below then returns
    // before the point is used.
    engine::RectTransform* via1 = Rect(smallCircleList[route ? route->via1 : 0]);
    engine::RectTransform* via2 = Rect(smallCircleList[route ? route->via2 : 0]);
    engine::RectTransform* slot = Rect(target->gameObject());
    if (!route || !knob || !via1 || !via2 || !slot) return;

    // A tap during a move replaces it: the new route starts from where the knob is.
    engine::Tweens::Kill(knob);
    const int index = target->index;
    const bool placedOnSlot = fromNormal && index == kIceSlot;
    const Vector2 second{via2->anchoredPosition().x, kTrackY};
    // Each leg starts the next from its completion callback, so a full move takes 3 x 0.1 s. The x
    // of the second point is fixed now, while the slot's position is read only when the knob gets
    // there.
    Leg(Vector2{via1->anchoredPosition().x, kTrackY},
        [this, knob, slot, second, index, placedOnSlot] {
            Leg(second, [this, knob, slot, index, placedOnSlot] {
                const Vector2 end = slot->anchoredPosition();
                // With a slot at (60, 0) the knob jumps to (60, -125) and rises to (60, 0). From
                // normal to ice it is put on the slot straight away, and the last leg covers no
                // distance.
                knob->SetAnchoredPosition(placedOnSlot ? end : Vector2{end.x, kRiseFromY});
                gear = index;
                Highlight(index);
                Leg(end, nullptr);
            });
        });
}

void shiftWheelKnob::ShowFingerOn(int slotIndex, Vector2 pivot) {
    engine::RectTransform* finger = Rect(tutorialParmak);
    // The index goes into the list unchecked, so callers must pass a valid entry, here one of the
    // slot constants.
    engine::RectTransform* slot = Rect(smallCircleList[slotIndex]);
    if (!finger) return;
    tutorialParmak->SetActive(true);
    if (slot) finger->SetAnchoredPosition(slot->anchoredPosition());
    finger->SetPivot(pivot);
}

void shiftWheelKnob::TutorialSignalFinger(int gearIndex) {
    if (GameManager::Tutorial() == 1) return;
    engine::RectTransform* finger = Rect(tutorialParmak);
    if (!finger || gearIndex < kNormalSlot || gearIndex > kIceSlot) return;
    // Stops a Delayer that is still waiting, so that repeated calls do not pile up several
    // repeats.
    StopAllCoroutines();
    engine::Tweens::Kill(finger);
    tutorialParmak->SetActive(true);
    // An earlier pulse may have left the finger smaller; from full size the new one swings over
    // the whole range from 1 to 0.8.
    finger->transform()->SetLocalScale(engine::Vector3{1.0f, 1.0f, 1.0f});
    if (auto* image = tutorialParmak->GetComponent<engine::Image>())
        image->color = engine::Color::white();
    if (engine::RectTransform* slot = Rect(smallCircleList[gearIndex]))
        finger->SetAnchoredPosition(slot->anchoredPosition());
    engine::tweens::Scale(finger->transform(), 0.8f, kFingerPulseSeconds)
        ->SetLoops(-1, engine::LoopType::Yoyo);
    // In any other state the finger is shown this once and no repeat is scheduled.
    const GameState state = LevelManager::gameState;
    if ((state == GameState::BeforeStart || state == GameState::Normal) &&
        gameObject()->activeInHierarchy())
        StartCoroutine(Delayer(kFingerRepeatSeconds, gearIndex));
}

engine::Routine shiftWheelKnob::Delayer(float duration, int gearIndex) {
    co_await engine::WaitForSeconds{duration};
    // The call starts the next Delayer itself, which is what keeps the hint repeating; a hidden
    // knob ends the chain here.
    if (gameObject()->activeInHierarchy()) TutorialSignalFinger(gearIndex);
}

void shiftWheelKnob::currentcontrol() {
    // Without a player the parts come back empty and RunAnimator ignores the null animator, so a
    // starting slot can still be chosen.
    WheelCarParts parts = WheelCarParts::Of(player ? player->gameObject() : nullptr);
    engine::Animator* iceStruggle = parts.set(WheelSetKind::Ice).animator;
    if (GameManager::Level() == 1) {
        // The tutorial level starts on ice wheels on a normal road: the first tap teaches the
        // change.
        if (shiftWheelSlot* iceSlot = SlotAt(kIceSlot)) startingSmallCircle = iceSlot;
        RunAnimator(iceStruggle, false);
        if (LevelManager::gameState == GameState::BeforeStart)
            ShowFingerOn(kNormalSlot, kFingerPivotStart);
        else if (engine::RectTransform* finger = Rect(tutorialParmak))
            finger->SetPivot(kFingerPivotRace);
        return;
    }
    const wheelroadcontrol* road = wheelroadcontrol::instance;
    if (!road) return;
    int start = 0;
    // Water is tested first, then ice, then normal, so where two flags are set the earlier test
    // wins.
    if (road->water)
        start = kWaterSlot;
    else if (road->ıce)
        start = kIceSlot;
    else if (road->normal)
        start = kNormalSlot;
    if (start == 0) return;  // in no stretch: the scene's starting slot, highlights as they are
    if (shiftWheelSlot* slot = SlotAt(start)) startingSmallCircle = slot;
    // The starting wheels already match an ice stretch, so their struggle must not run.
    if (start == kIceSlot) RunAnimator(iceStruggle, false);
    Highlight(start);
}
