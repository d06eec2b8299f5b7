/*
 * Decides when the rate prompt appears and handles the player's answer. Start asks DueOn about the
 * current level and, if due, launches a delayed opening that checks the race state again before
 * calling OpenRateUs. Choosing a star unlocks the continue button, and continuing saves the
 * rating; later and no-thanks only change static state that lasts for the run. All three answers
 * end in CloseRateUs, which plays the closing animation and hides the prompt a second later.
 */
#include "services/rate_us_controller.h"

#include <string>

#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/app_statics.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/device/url_opener.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "publisher/orvex.h"
#include "publisher/params.h"
#include "publisher/settings.h"
#include "race/level_manager.h"
#include "race/start_countdown.h"

namespace {

constexpr const char* kUserRateKey = "PrefKeyUserRate";
constexpr const char* kSessionCounterKey = "PrefKeySessionCounter";

using engine::Show;

void Clickable(engine::Button* button, bool clickable) {
    if (button) button->interactable = clickable;
}

// Keeps the result of the registration, so that a later Awake does not register ResetStatics
// again.
bool g_staticsRegistered = false;

}  // namespace

RateUSController* RateUSController::instance = nullptr;
bool RateUSController::laterbuttonactive = false;
bool RateUSController::nothank = false;
int RateUSController::latercount = 0;

void RateUSController::ResetStatics() {
    instance = nullptr;
    laterbuttonactive = false;
    nothank = false;
    latercount = 0;
}

// With start level 5 and frequency 3 the prompt is due on 5 and, once later was chosen, on 8, 11
// and so on. The start level itself needs no earlier answer.
bool RateUSController::DueOn(int level, int startLevel, int laterFrequency, bool laterChosen) {
    if (level == startLevel) return true;
    // Never before the first prompt, however the frequency falls.
    if (!laterChosen || level < startLevel) return false;
    // A frequency of 0 turns the repeats off and would otherwise divide by zero below.
    if (laterFrequency == 0) return false;
    return (level - startLevel) % laterFrequency == 0;
}

void RateUSController::Awake() {
    if (!g_staticsRegistered) g_staticsRegistered = engine::AppStatics::Register(ResetStatics);
    instance = this;
    // 1-2.
    userRate = engine::Store::GetInt(kUserRateKey, 0);
    sessionCounter = engine::Store::GetInt(kSessionCounterKey, 0) + 1;
    engine::Store::SetInt(kSessionCounterKey, sessionCounter);
    // 3. The scene binds the buttons by their handler names; 4.
    Show(PromptWrapper, false);
}

void RateUSController::OnDestroy() {
    // Cleared only if it still points here: another controller may have set it in its own Awake
    // before this one is destroyed.
    if (instance == this) instance = nullptr;
}

void RateUSController::Start() {
    // The level manager switched the prompt off (remote rate_us_on) in this
    // same first frame: nothing is due.
    if (!gameObject()->activeInHierarchy()) return;
    const RemoteConfigManager* remote = RemoteConfigManager::instance;
    if (!remote) return;
    if (!DueOn(GameManager::Level(), remote->rateUsStartlevel, remote->rateUsLaterFrequency,
               laterbuttonactive))
        return;
    StartCoroutine(OpenAfter(0.6f));
    // The last prompt the run allows offers no later.
    if (remote->rateUsLaterCount == latercount + 1) {
        // With a limit of 3 and 2 later answers so far, 2 + 1 equals 3 and the third prompt swaps
        // the buttons. This happens while the prompt is still hidden, as the opening waits 0.6
        // seconds.
        Show(NoThank, true);
        Show(Later, false);
    }
}

engine::Routine RateUSController::OpenAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // A player who started the race meanwhile is not stopped mid-race: the
    // prompt would cover the controls.
    if (LevelManager::gameState != GameState::BeforeStart) co_return;
    // An enabled countdown animator also holds the prompt back, even while the state is still
    // BeforeStart.
    if (StartCountdown::instance && StartCountdown::instance->animator &&
        StartCountdown::instance->animator->enabled())
        co_return;
    OpenRateUs(true);
}

bool RateUSController::OpenRateUs(bool /*isNewLevel*/) {
    if (userRate != 0 || nothank) return false;
    Orvex::Event("rate_us_popped", GameManager::Level());
    Show(PromptWrapper, true);
    // A prompt closed earlier in this scene comes back from its open pose.
    if (AnimatorPanel && AnimatorPanel->HasState("Open")) AnimatorPanel->Play("Open");
    Show(TextThankYou, false);
    Clickable(ButtonRateUsLater, true);
    // Continue stays locked until a star is chosen, so no rating of 0 can be sent.
    Clickable(ButtonRateUsContinue, false);
    return true;
}

void RateUSController::StarButtonClickHandler(int index) {
    if (index < 0 || index >= static_cast<int>(StarButtonList.size())) {
        engine::Log::Error("RATE", "star {} does not exist (the prompt has {})", index,
                           StarButtonList.size());
        return;
    }
    for (size_t i = 0; i < StarButtonList.size(); ++i) {
        engine::Image* image = StarButtonList[i]
                                   ? StarButtonList[i]->gameObject()->GetComponent<engine::Image>()
                                   : nullptr;
        // Every star up to the chosen one lights up: index 2 colours stars 0 to 2 and makes the
        // rating 3. A lower choice afterwards turns the higher ones gray again.
        if (image) image->sprite = static_cast<int>(i) <= index ? StarYellow : StarGray;
    }
    // Held in memory only; the continue handler writes it to the profile.
    userRate = index + 1;
    Clickable(ButtonRateUsContinue, true);
}

// The rating is stored before the store page opens and takes the player out of the game. Both
// buttons are then locked, so a second press cannot send the event twice.
void RateUSController::ButtonRateUsContinueClickHandler() {
    engine::Store::SetInt(kUserRateKey, userRate);
    if (userRate > 3) engine::UrlOpener::Open(Settings::Current().storePageUrl);
    Show(TextThankYou, true);
    Clickable(ButtonRateUsLater, false);
    Clickable(ButtonRateUsContinue, false);
    // The thanks stay for a second before closing starts, and the hiding takes one more, so the
    // prompt is gone after about two.
    StartCoroutine(CloseAfter(1.0f));
    Orvex::Event("rate_us_completed", GameManager::Level(),
                 Params::New().Set("userRate", userRate));
}

engine::Routine RateUSController::CloseAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    CloseRateUs();
}

void RateUSController::ButtonRateUsLaterClickHandler() {
    // This flag is what lets DueOn return true on levels after the start level.
    laterbuttonactive = true;
    ++latercount;
    CloseRateUs();
    Orvex::Event("rate_us_later", GameManager::Level());
}

void RateUSController::NoThanks() {
    nothank = true;
    CloseRateUs();
    Orvex::Event("rate_us_nothanks", GameManager::Level());
}

// Both buttons lock at once, so a press during the closing animation has no effect.
void RateUSController::CloseRateUs() {
    Clickable(ButtonRateUsLater, false);
    Clickable(ButtonRateUsContinue, false);
    if (AnimatorPanel) AnimatorPanel->SetTrigger("Close");
    StartCoroutine(HideAfter(1.0f));
}

// Puts the buttons back to their opening state once the prompt is out of sight.
engine::Routine RateUSController::HideAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Show(PromptWrapper, false);
    Show(TextThankYou, false);
    Clickable(ButtonRateUsLater, true);
    Clickable(ButtonRateUsContinue, false);
}
