/*
 * Credits clamped coin rewards to the profile and animates the counter that shows the balance.
 * Crediting and showing are separate: SetCoin changes the stored total at once, and the label
 * catches up later through CountTo or CashTextAnimate, both counting from the number on screen to
 * TotalCoin. SendImage only plays coins into the counter and pays nothing, so the balance must be
 * credited before it is called.
 */
#include "outcome/cash_panel.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "core/game_manager.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "publisher/orvex.h"
#include "race/race_screens.h"

using engine::Tweens;
using engine::Vector2;

CashPanel* CashPanel::instance = nullptr;
int CashPanel::levelMoney = 0;

namespace {
// Keep these values equal to the initialisers above, since the callback puts the statics back to
// their starting state.
const bool staticsRegistered = engine::AppStatics::Register([] {
    CashPanel::instance = nullptr;
    CashPanel::levelMoney = 0;
});

constexpr int kMinReward = 50;
constexpr int kMaxReward = 2999;

// The count-up's own tag, so a restart ends the one before without touching the pulse.
constexpr const char* kCountId = "CashPanel.count";

void CountLabel(engine::Text* label, int from, int to, float duration, const char* countId) {
    Tweens::Kill(countId);
    Tweens::To<int>([from] { return from; }, [label](int v) { label->text = std::to_string(v); },
                    to, duration)
        ->SetId(countId)
        ->SetTarget(label);
}
}  // namespace

void CashPanel::Awake() {
    instance = this;
}

void CashPanel::OnDestroy() {
    // A newer panel may have set `instance` in its Awake before this one is destroyed; its pointer
    // must survive.
    if (instance != this) return;
    instance = nullptr;
}

// The "levelend" transaction reports the level's coins once, apart from the
// extras of the ad choices.
void CashPanel::CreditLevelReward(int coins) {
    // SetCoin goes first because the transaction reports the clamped levelMoney and the new
    // balance, not the raw `coins`.
    SetCoin(coins);
    Orvex::Transaction("coin", GameManager::Level(), levelMoney, GameManager::TotalCoin(),
                       "levelend");
}

void CashPanel::Start() {
    CountTo(GameManager::TotalCoin(), 0.25f);
}

int CashPanel::ClampReward(int coin) {
    return std::clamp(coin, kMinReward, kMaxReward);
}

int CashPanel::MultipliedReward(int multiplier) {
    // Only the extra is clamped, as the base is already in levelMoney. With 100 and a multiplier
    // of 3 this is 100 + 200 = 300; with 1600 the extra of 3200 is cut to 2999, giving 4599.
    return levelMoney + ClampReward(levelMoney * (multiplier - 1));
}

void CashPanel::SetCoin(int coin) {
    // levelMoney is replaced, not added to, so after an extra is credited it holds that extra
    // alone.
    levelMoney = ClampReward(coin);
    GameManager::SetTotalCoin(GameManager::TotalCoin() + levelMoney);
}

int CashPanel::ShownCoins() const {
    if (!cashText) return GameManager::TotalCoin();
    const std::string& s = cashText->text;
    int value = 0;
    auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must parse: an empty label, trailing characters or a number too big for int
    // all fall back to the balance.
    if (error != std::errc() || end != s.data() + s.size()) return GameManager::TotalCoin();
    return value;
}

void CashPanel::CountTo(int coins, float duration) {
    if (!cashText) return;
    CountLabel(cashText, ShownCoins(), coins, duration, kCountId);
}

void CashPanel::CashTextAnimate(float duration) {
    if (!cashText) return;
    PulseCoinLabel(cashText, ShownCoins(), GameManager::TotalCoin(), duration, kCountId);
}

void PulseCoinLabel(engine::Text* label, int from, int to, float duration, const char* countId) {
    if (!label) return;
    engine::Transform* t = label->transform();
    // Ends a pulse still running on this transform. Both steps go to fixed scales, so restarting
    // halfway can't make the label grow further each time.
    Tweens::Kill(t);
    engine::Sequence* pulse = Tweens::NewSequence();
    pulse->Append(engine::tweens::Scale(t, 1.25f, 0.25f));
    pulse->Append(engine::tweens::Scale(t, 1.0f, 0.3f));
    pulse->SetTarget(t);
    CountLabel(label, from, to, duration, countId);
}

void CashPanel::SendImage(Vector2 startPos, int count) {
    if (!cashImage) return;
    auto* icon = cashImage->gameObject()->GetComponent<engine::RectTransform>();
    for (int i = 0; i < count; ++i) {
        engine::RectTransform* coin = engine::RectTransform::Create("SendCoin", gameObject());
        coin->SetSizeDelta(icon ? icon->sizeDelta() : Vector2{80, 80});
        auto* image = coin->gameObject()->AddComponent<engine::Image>();
        image->sprite = cashImage->sprite;
        image->raycastTarget = false;
        coin->SetPosition(startPos);
        const Vector2 u = engine::Random::insideUnitCircle();
        const float r = engine::Random::Range(20.0f, 110.0f);
        // The spread is up to 3 * 110 = 330 units from the start, in a random direction.
        const Vector2 burst = startPos - u * (3.0f * r);
        const float landSeconds = engine::Random::Range(0.2f, 0.5f);
        Tweens::To<Vector2>([coin] { return coin->position(); },
                            [coin](Vector2 p) { coin->SetPosition(p); }, burst, 1.0f)
            ->SetEase(cashSendCurve)
            ->SetTarget(coin)
            ->OnComplete([this, coin, icon, landSeconds] {
                // The icon's position is read when the second leg begins, so the coin heads for
                // where the icon is then; without an icon it stays put.
                const Vector2 target = icon ? icon->position() : coin->position();
                Tweens::To<Vector2>([coin] { return coin->position(); },
                                    [coin](Vector2 p) { coin->SetPosition(p); }, target,
                                    landSeconds)
                    ->SetTarget(coin)
                    ->OnComplete([this, coin] {
                        engine::Destroy(coin->gameObject());
                        CashTextAnimate(1.0f);
                    });
            });
    }
}
