#pragma once
// The engine explosion of gearbox levels and the panel that follows it. The
// player car starts and stops the overheat timer (Player::timerControl);
// this panel counts it, shows a warning flame one second before the car's
// overheat time and blows the engine when it passes: the car is thrown up,
// the rivals freeze, the race pauses and the panel offers to continue for a
// rewarded ad, with a five-second countdown before the plain retry shows.
// The blast itself (EngineExplosion) plays first; the panel comes in after it.
// One per scene (`instance`).
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "race/screens/level_end.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ExplodePanel : public engine::Behaviour, public ExplosionSmoke {
  public:
    static ExplodePanel* instance;
    static constexpr float kPanelSeconds = 5.0f;  // the countdown before the retry shows

    float timer = 0.0f;         // s of overheat so far
    bool smokeControl = false;  // the warning flame has been created
    // The warning flame, a child of the player car (which may go first).
    engine::Ref<engine::GameObject> smokePartic;
    bool panelControl = false;         // the panel is open (or coming in after the blast)
    float panelTimer = kPanelSeconds;  // s left on the countdown

    // ---- scene wiring ----
    engine::GameObject* frame = nullptr;                // backdrop and title
    engine::GameObject* countdown = nullptr;            // the ring and the number
    engine::GameObject* tryAgainButton = nullptr;       // the plain retry, after the countdown
    engine::GameObject* bonusTryAgainButton = nullptr;  // continue for an ad, from the start
    engine::Image* progressBar = nullptr;               // the countdown ring
    engine::Text* progressText = nullptr;               // the countdown number

    // Continue button: asks for the CONTINUE ad.
    void ExplodePanelContinueHandleEvent();
    // Retry button (and a declined CONTINUE ad): the same level again.
    void ExplodePanelNoThanksHandleEvent();
    // The CONTINUE ad was watched: back to the race in neutral.
    void ExplodePanelRewardedTrigger();
    // Opens or closes the panel.
    void Activater(bool status);
    void DestroySmoke();
    void DestroyExplodeSmoke() override { DestroySmoke(); }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    // Nitro off, the race running and the car below its top gear.
    static bool EngineMayBlow();
    void CreateSmoke();
    void Explode();
    void CountDown(float dt);
    engine::Routine HintFingerAfter(float seconds);

    bool panelShown_ = false;  // the panel is on screen: the blast before it is over
};
