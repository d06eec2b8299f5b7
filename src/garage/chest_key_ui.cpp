/*
 * Plays the race screen's key row and keeps the stored "Key" count. A pickup enters through
 * StartKey, which raises that count and then runs PlayKeyAnimation. The animation takes its lit
 * slots from GameManager::ChestKey, a separate count that is only read here. Each tween is tagged
 * with the object it moves, so the next pickup can kill it and restart the row from a known state.
 */
#include "garage/chest_key_ui.h"

#include <algorithm>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/store/profile_store.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/race_screens.h"

ChestKeyUI* ChestKeyUI::instance = nullptr;

namespace {

const bool staticsRegistered = engine::AppStatics::Register([] { ChestKeyUI::instance = nullptr; });

using engine::Tweens;
using engine::UpdateType;

constexpr float kSlideFrom = 150.0f;  // units left of the resting place
constexpr float kSlideSeconds = 0.35f;
constexpr float kFillDelaySeconds = 0.25f;
constexpr float kFillSeconds = 0.45f;
constexpr float kShownSeconds = 2.0f;
constexpr float kFadeSeconds = 1.0f;

void SetAlpha(engine::Image* image, float alpha) {
    if (!image) return;
    engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
}

}  // namespace

int ChestKeyUI::GetKeyCount() {
    return engine::Store::GetInt(KEY, 0);
}

void ChestKeyUI::ResetKeyCount() {
    engine::Store::SetInt(KEY, 0);
}

void ChestKeyUI::IncrementKeyCount() {
    engine::Store::SetInt(KEY, GetKeyCount() + 1);
}

void ChestKeyUI::Awake() {
    instance = this;
    // Taken before any slide moves the row; read in mid-slide, it would shift the resting place.
    if (rectTransform) initialPos = rectTransform->anchoredPosition();
    RaceScreens::links().chestKeys.Set(this);
}

void ChestKeyUI::OnDestroy() {
    // A newer instance may already have replaced this one, and its pointer must survive.
    if (instance == this) instance = nullptr;
}

void ChestKeyUI::StartKey() {
    IncrementKeyCount();
    PlayKeyAnimation();
}

bool ChestKeyUI::IncrementKey() {
    if (!isTakeKey) return false;
    isTakeKey = false;
    IncrementKeyCount();
    // True only on reaching exactly 3: going from 3 to 4 returns false.
    return GetKeyCount() == 3;
}

void ChestKeyUI::PlayKeyAnimation() {
    // 1. Every slot dark; the pickup is pending.
    for (engine::Image* fill : fills) {
        if (!fill) continue;
        // A fade left from an earlier pickup would otherwise keep writing over the zero alpha.
        Tweens::Kill(fill);
        SetAlpha(fill, 0.0f);
    }
    isTakeKey = true;
    if (allKeys) allKeys->SetActive(true);
    // 2. The row slides in from the left, fully opaque.
    if (rectTransform) {
        Tweens::Kill(rectTransform);
        engine::RectTransform* row = rectTransform;
        row->SetAnchoredPosition(initialPos - engine::Vector2{kSlideFrom, 0});
        Tweens::To<engine::Vector2>([row] { return row->anchoredPosition(); },
                                    [row](engine::Vector2 p) { row->SetAnchoredPosition(p); },
                                    initialPos, kSlideSeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(UpdateType::Fixed)
            ->SetTarget(row);
    }
    if (canvasGroup) {
        // Stops a fade-out already under way, which would pull the row back to 0.
        Tweens::Kill(canvasGroup);
        canvasGroup->alpha = 1.0f;
    }
    // 3. The keys already banked are lit. A profile past three (a room left
    // unfinished) lights all three and fades in none.
    const int banked = std::clamp(GameManager::ChestKey(), 0, kSlots);
    // With one key banked, slot 0 lights at once and slot 1 fades in between 0.25 and 0.70
    // seconds. SetAlpha skips null slots.
    for (int i = 0; i < banked; ++i) SetAlpha(fills[i], 1.0f);
    // 4. The new key's slot fades in.
    if (banked < kSlots && fills[banked]) {
        engine::Image* fill = fills[banked];
        Tweens::To<float>([fill] { return fill->color.a; }, [fill](float a) { SetAlpha(fill, a); },
                          1.0f, kFillSeconds)
            ->SetDelay(kFillDelaySeconds)
            ->SetEase(engine::Ease::Linear)
            ->SetUpdate(UpdateType::Fixed)
            ->SetTarget(fill);
    }
    // 5. Two seconds later the row fades out.
    StopAllCoroutines();
    // An earlier pickup's wait is stopped first, or it would fade this row too soon. The fade runs
    // from second 2 to 3, well after the new slot is lit.
    StartCoroutine(FadeRowAfter(kShownSeconds));
}

engine::Routine ChestKeyUI::FadeRowAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    if (!canvasGroup) co_return;
    engine::CanvasGroup* group = canvasGroup;
    // Only the alpha reaches 0; allKeys stays active, so the next play must restore the alpha to
    // 1.
    Tweens::To<float>([group] { return group->alpha; }, [group](float a) { group->alpha = a; },
                      0.0f, kFadeSeconds)
        ->SetEase(engine::Ease::Linear)
        ->SetUpdate(UpdateType::Fixed)
        ->SetTarget(group);
}
