#pragma once
// The rate prompt on the start screen: five stars and a continue button.
// Four or five stars open the game's store page; any rating ends the prompts
// for good. "Later" brings the prompt back every few levels in this run, and
// on the last prompt it allows, a no-thanks button takes its place, which
// silences the prompt until the application starts again.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

class RateUSController : public engine::Behaviour {
  public:
    static RateUSController* instance;

    // ---- scene wiring ----
    engine::GameObject* PromptWrapper = nullptr;
    engine::GameObject* TextThankYou = nullptr;
    std::string StarYellow = "Other/StarYellow";  // the star pictures (sprite paths)
    std::string StarGray = "Other/StarGray";
    engine::Button* ButtonRateUsLater = nullptr;
    engine::Button* ButtonRateUsContinue = nullptr;
    std::vector<engine::Button*> StarButtonList;  // five, in order
    engine::Animator* AnimatorPanel = nullptr;    // its "Close" trigger plays the prompt out
    engine::GameObject* NoThank = nullptr;        // the two alternative dismiss buttons
    engine::GameObject* Later = nullptr;

    int userRate = 0;        // 0: not rated, else 1..5 ("PrefKeyUserRate")
    int sessionCounter = 0;  // starts of this component ("PrefKeySessionCounter")

    // For this run only.
    static bool laterbuttonactive;  // "later" was chosen at least once
    static bool nothank;            // "no thanks" was chosen
    static int latercount;          // "later" answers so far

    // Opens the prompt unless the player rated or declined; whether it opened.
    bool OpenRateUs(bool isNewLevel);
    void CloseRateUs();

    void ButtonRateUsContinueClickHandler();
    void ButtonRateUsLaterClickHandler();
    void NoThanks();
    // Star `index` 0..4 chosen.
    void StarButtonClickHandler(int index);

    // Whether the prompt is due on `level`, by the remote start level and frequency.
    static bool DueOn(int level, int startLevel, int laterFrequency, bool laterChosen);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine OpenAfter(float seconds);
    engine::Routine HideAfter(float seconds);
    engine::Routine CloseAfter(float seconds);
    static void ResetStatics();
};
