#pragma once
// The level-end screen: after a win the coins earned, the finishing order and
// the choice between taking the coins and watching an ad for more (tripled,
// or on some levels a moving x2..x5 bar); after a loss a retry, a retry with a
// speed-up bought by an ad, and after repeated losses a skip bought by an ad.
// Every choice ends in a reload of the current scene, which builds the next
// race from the profile. One per scene (`instance`).
//
// The screen is a fixed list of elements, all hidden until the race ends;
// each outcome opens a subset of them (OpenedSet).
#include <array>
#include <bitset>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "race/screens/level_end.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class DynamicRewarded;

class CompletePanel : public engine::Behaviour, public LevelEnd {
  public:
    static CompletePanel* instance;
    // Whether the drag-race and bonus-level offers may come next; both true at
    // the start of the application, kept across scene reloads.
    static bool dragPlayed;
    static bool bonusPlayed;

    enum class Element {
        Base,            // the backdrop, in every outcome
        FinishingBoard,  // one row per racer in finishing order
        TripleButton,    // watch an ad for three times the reward
        NextButton,      // take the reward and go on
        FailureTitle,
        RetryButtons,   // retry, and retry with the speed-up (watch an ad)
        RewardDisplay,  // the level's coins
        MultiplierBar,  // the moving x2..x5 bar
        SkipButton,     // skip the level (watch an ad)
        ChasePicture,   // the caught car of the chase mode
        RobberPicture,  // the fleeing car of the level-2 chase
    };
    static constexpr int kElementCount = 11;
    using ElementSet = std::bitset<kElementCount>;
    static ElementSet Set(std::initializer_list<Element> elements);

    // What decides the opened set.
    struct Outcome {
        bool victory = false;
        bool multiplierBar = false;      // a win on a multiplier-bar level
        bool chase = false;              // the chase mode is running
        bool levelTwoChase = false;      // the level-2 chase is running
        bool skipOffered = false;        // a loss after enough losses in a row (SkipOffered)
        bool dragBetweenLevels = false;  // a between-levels drag race is running
    };
    static ElementSet OpenedSet(const Outcome& outcome);
    // A loss offers the skip after `levelFailCount` losses in a row, never in a chase.
    static bool SkipOffered(int failCount, int levelFailCount, bool skipActivation, bool chase,
                            bool levelTwoChase);
    // The bar replaces the triple at level `level` (start s, frequency q): at
    // s + 1 and wherever (level - s - 1) leaves no remainder by q, the
    // remainder truncated toward zero; q = 0 leaves the dividend itself.
    static bool IsMultiplierBarLevel(bool dynamicrewarded, int level, int start, int frequency);

    // The board's time column for the racer in `place` (0 the winner): the
    // winner's time, "12.34 s", and everyone else's gap to it, "+1.52 s".
    static std::string TimeText(size_t place, float seconds, float winnerSeconds);
    // Why the player lost, from the finishing order with its times ("Zora beat
    // you by 1.52 s"); empty when the player won or has no time.
    static std::string FailureReasonText(const std::vector<std::string>& names,
                                         const std::vector<float>& seconds, const std::string& me);

    // ---- scene wiring ----
    std::array<engine::GameObject*, kElementCount> elements{};
    struct BoardRow {
        engine::GameObject* row = nullptr;
        engine::Image* image = nullptr;
        engine::Text* name = nullptr;
        engine::Text* time = nullptr;  // the winner's race time, everyone else's gap
    };
    std::vector<BoardRow> leaderboardPoses;         // up to four
    engine::Button* watchAdsButton = nullptr;       // the triple button
    engine::Text* multiplierTextVictory = nullptr;  // its amount
    engine::Button* nextButton = nullptr;
    engine::Text* nextButtonText = nullptr;
    engine::Text* failureTitle = nullptr;
    // Why a loss was lost (who won, by how much); shown after every loss, hidden after a win.
    engine::Text* failureReason = nullptr;
    // The failure title's words, shown when the skip button stands in the title's element set.
    engine::Text* lossHeading = nullptr;
    bool failureTitleLocalized = true;           // off: the title keeps the text set here
    engine::Text* levelMoneyText = nullptr;      // the reward display
    engine::Text* dynamicTextVictory = nullptr;  // the bar's amount
    DynamicRewarded* dynamicrewarded = nullptr;
    engine::Image* chasePicture = nullptr;
    engine::Image* robberPicture = nullptr;
    engine::GameObject* Chest = nullptr;  // the chest room (none in the event scene)

    engine::GameObject* element(Element e) const { return elements[static_cast<int>(e)]; }
    // The set opened last (none before the race ended).
    ElementSet openedSet() const { return opened_; }
    bool multiplierBarLevel() const { return barLevel_; }

    // ---- operations ----
    // Opens the screen `duration` seconds from now.
    void CompleteWith(bool isVictory, float duration) override;
    // 1: the triple button or the bar's watch button; 0: the next button.
    void LevelPassVictoryHandleEvent(int isAds);
    // 1: retry with the speed-up; 0: plain retry.
    void LevelPassFailHandleEvent(int isAds);
    void Skiplevel();
    // Leaves any drag race or bonus level for the normal levels.
    void SpritMode();
    // Shows or hides every element.
    void Activator(bool status);
    // Rewards of the finished ads: true for CLAIMX3, false for SPEED_UP_AGAIN.
    void CompleteRewardTrigger(bool isVictory);
    void SkipLevelRewardTrigger();
    // Leaving a race through this screen ends a between-levels drag race or a
    // bonus level, and records which was left for the offers.
    static void UpdateModeFlags();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine OpenAfter(bool isVictory, float duration);
    engine::Routine ReloadAfter(float seconds, bool interstitial);
    engine::Routine RewardReloadAfter(float seconds);
    void Open(bool isVictory);
    void FillBoard(bool isVictory);
    void ShowReward();
    void ShowFailureReason(bool isVictory);
    void ApplyAdsSetting();
    void LockVictoryButtons();
    void FlyCoins(int count, float countSeconds);
    static int CoinsSinceRaceStart();

    ElementSet opened_;
    bool barLevel_ = false;
    bool rewardClaimed_ = false;  // the win's ad reward was paid in this race
};
