#include "outcome/dynamic_rewarded.h"

#include <string>

#include "engine/core/app_statics.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "outcome/cash_panel.h"

using engine::Tweens;
using engine::Vector2;

DynamicRewarded* DynamicRewarded::Instance = nullptr;

namespace {
const bool staticsRegistered =
    engine::AppStatics::Register([] { DynamicRewarded::Instance = nullptr; });

constexpr float kEdge = 125.0f;  // the pointer swings between -kEdge and kEdge
}  // namespace

int DynamicRewarded::MultiplierAt(float x, int previous) {
    if (x > 70.0f && x <= kEdge) return 5;
    if (x > -2.0f && x <= 70.0f) return 4;
    if (x >= -72.0f && x < -2.0f) return 3;
    if (x >= -kEdge && x < -72.0f) return 2;
    return previous;
}

void DynamicRewarded::Awake() {
    Instance = this;
}

void DynamicRewarded::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DynamicRewarded::OnEnable() {
    if (!indicator) return;
    engine::RectTransform* pointer = indicator;
    _indicatorAnim = true;
    // Out to the right edge first, then back and forth for as long as the bar shows.
    _indicatorSeq =
        Tweens::To<float>([pointer] { return pointer->anchoredPosition().x; },
                          [pointer](float x) {
                              pointer->SetAnchoredPosition({x, pointer->anchoredPosition().y});
                          },
                          kEdge, _rewardBarSpeed * 0.5f)
            ->SetEase(engine::Ease::InOutSine)
            ->SetTarget(pointer)
            ->OnComplete([this] { Swing(); });
}

void DynamicRewarded::Swing() {
    engine::RectTransform* pointer = indicator;
    _indicatorSeq =
        Tweens::To<float>([pointer] { return pointer->anchoredPosition().x; },
                          [pointer](float x) {
                              pointer->SetAnchoredPosition({x, pointer->anchoredPosition().y});
                          },
                          -kEdge, _rewardBarSpeed)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::LoopType::Yoyo)
            ->SetTarget(pointer);
}

void DynamicRewarded::OnDisable() {
    // By the held handle, not the pointer: when the screen is torn down the
    // pointer, a child, is gone before this runs.
    if (engine::Tween* swing = _indicatorSeq.get()) swing->Kill();
    _indicatorAnim = false;
}

void DynamicRewarded::Update() {
    if (!_indicatorAnim || !indicator) return;
    multiplierIndex = MultiplierAt(indicator->anchoredPosition().x, multiplierIndex);
    if (multiplieReward)
        multiplieReward->text = std::to_string(CashPanel::MultipliedReward(multiplierIndex));
}

void DynamicRewarded::StopIndicator() {
    Tweens::KillAll();
    // The pointer stands where the last tween step left it, one step past the
    // last frame's reading: the multiplier is the zone it stands in now.
    if (_indicatorAnim && indicator) {
        multiplierIndex = MultiplierAt(indicator->anchoredPosition().x, multiplierIndex);
        if (multiplieReward)
            multiplieReward->text = std::to_string(CashPanel::MultipliedReward(multiplierIndex));
    }
    _indicatorAnim = false;
}
