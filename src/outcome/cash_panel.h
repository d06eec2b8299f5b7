#pragma once
// The coin counter at the top of the screen: it credits the level reward to
// the profile, counts its label up to the balance whenever a screen changes
// the balance, and plays coins flying into it. One per scene (`instance`).
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "race/screens/coin_counter.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CashPanel : public engine::Behaviour, public CoinCounter {
  public:
    static CashPanel* instance;
    // The level's coin reward as last credited; survives scene reloads.
    static int levelMoney;

    engine::Text* cashText = nullptr;    // the counter; its text is always an integer
    engine::Image* cashImage = nullptr;  // the coin icon the flying coins land on
    // Ease of a flying coin's first leg (outwards from where it starts).
    engine::AnimationCurve cashSendCurve{{0.0f, 0.0f}, {1.0f, 1.0f}};

    // The reward clamped to 50..2999, kept in levelMoney and added to TotalCoin.
    static void SetCoin(int coin);
    // The player car's level reward: SetCoin and its "levelend" transaction.
    void CreditLevelReward(int coins) override;
    // The amount SetCoin credits for `coin`.
    static int ClampReward(int coin);
    // What a watched ad that multiplies the level's reward by `multiplier`
    // brings in all: the reward, plus the extra as SetCoin clamps it.
    static int MultipliedReward(int multiplier);
    // The counter pulses and counts from the number shown to TotalCoin over `duration` s.
    void CashTextAnimate(float duration);
    // `count` coins fly from `startPos` (canvas units) to the coin icon; each
    // landing restarts the count-up.
    void SendImage(engine::Vector2 startPos, int count);

    // The number the counter shows now (TotalCoin when its text is not a number).
    int ShownCoins() const;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void CountTo(int coins, float duration);
};

// The coin counter's pulse (up to 1.25 over 0.25 s, back over 0.3 s) while its
// number counts from `from` to `to` over `duration`: the start screen's counter and
// the shop's share it. `countId` names the count, so a new count replaces the last.
void PulseCoinLabel(engine::Text* label, int from, int to, float duration, const char* countId);
