// The timed event: the countdown texts and the join rules as tables, then the
// event button on the race scene by the device clock, and the event scene
// itself: its first entry, its race and the end of a run.
#include <gtest/gtest.h>

#include <chrono>

#include "../race/race_fixture.h"
#include "core/game_manager.h"
#include "engine/device/device.h"
#include "engine/store/profile_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "modes/event/event_rules.h"
#include "modes/event/event_screens.h"
#include "presentation/localization/arabic_shaper.h"
#include "presentation/localization/localization_manager.h"
#include "publisher/bk_advertisement_manager.h"
#include "publisher/orvex.h"
#include "race/player.h"
#include "race/vehicle.h"
#include "scenes/event_scene.h"

namespace {

namespace rules = event_rules;
using engine::GameObject;
using std::chrono::seconds;

// The EventRules tests call the rule functions directly with plain values; the EventTest ones set
// remote values, coins, levels and the device clock first, load a scene, tap its handlers, and
// then read the panels, the saved state and the recorded analytics. Since the screens take their
// state while loading, a value set after the load needs a new load or a clock beat to show.
// Amounts of time are in seconds, so 3 * kDay + 4 * kHour is 273600.
constexpr long long kDay = 86400, kHour = 3600;

// The countdowns' words as the event screens take them: the lines of `language`, unshaped.
rules::Words WordsOf(const char* language) {
    // The lambda keeps only the pointer, so the string must outlive it; the callers here pass
    // literals. Every lookup sets the device language and resets it afterwards, so a language a
    // test set earlier is gone once a countdown text has been composed.
    return [language](int line) {
        engine::Device::SetLanguage(language);
        std::string word = LocalizationManager::Unshaped(line);
        engine::Device::Reset();
        return word;
    };
}

// Two neighbouring units are named even when the smaller one is zero, as in "1 DAYS 0 HOURS";
// below a minute only the seconds remain. From one second down there is no text at all, which
// tells the caller to leave the label as it is.
TEST(EventRules, TheStartCountdownNamesTheTwoLargestUnitsAndKeepsItsTextAtTheEnd) {
    struct Case {
        long long left;
        const char* text;  // null: the text keeps its last value
    } cases[] = {
        {3 * kDay + 4 * kHour, "3 DAYS 4 HOURS"},
        {kDay, "1 DAYS 0 HOURS"},
        {kDay - 1, "23 HOURS 59 MINUTES"},
        {kHour + 61, "1 HOURS 1 MINUTES"},
        {kHour - 1, "59 MINUTES 59 SECONDS"},
        {60, "1 MINUTES 0 SECONDS"},
        {59, "59 SECONDS"},
        {2, "2 SECONDS"},
        {1, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        // The result is optional. The "<kept>" fallback below turns a missing text into a readable
        // mismatch instead of reading an empty optional.
        const auto text = rules::StartCountdownText(c.left, WordsOf("English"));
        if (c.text)
            EXPECT_EQ(text.value_or("<kept>"), c.text) << c.left;
        else
            EXPECT_FALSE(text) << c.left << ": " << text.value_or("");
    }
}

// Unlike the start countdown, this one returns a text at every value tested, down to zero.
TEST(EventRules, TheEndCountdownCountsDownToNothing) {
    const rules::Words English = WordsOf("English");
    EXPECT_EQ(rules::EndCountdownText(2 * kDay + 5 * kHour, English), "ENDS IN 2 DAYS 5 HOURS");
    // The two spaces after the number belong to the expected text of the hours and minutes forms;
    // the days and seconds forms have one.
    EXPECT_EQ(rules::EndCountdownText(3 * kHour + 7 * 60, English), "ENDS IN 3  HOURS 7 MINUTES");
    EXPECT_EQ(rules::EndCountdownText(4 * 60 + 9, English), "ENDS IN 4  MINUTES 9 SECONDS");
    EXPECT_EQ(rules::EndCountdownText(2, English), "ENDS IN 2 SECONDS");
    // One second left already reads as 0, the same text as at the end itself, while two seconds
    // still read as 2.
    EXPECT_EQ(rules::EndCountdownText(1, English), "ENDS IN 0 SECONDS");
    EXPECT_EQ(rules::EndCountdownText(0, English), "ENDS IN 0 SECONDS");
}

TEST(EventRules, TheCountdownsTakeThePlayersWordsAndArabicIsShapedAsOneLine) {
    EXPECT_EQ(rules::StartCountdownText(3 * kDay + 4 * kHour, WordsOf("Turkish")), "3 GÜN 4 SAAT");
    EXPECT_EQ(rules::EndCountdownText(2 * kDay + 5 * kHour, WordsOf("German")),
              "ENDET IN 2 TAGE 5 STUNDEN");
    EXPECT_EQ(rules::StartCountdownText(59, WordsOf("Japanese")), "59 秒");
    // Arabic reads from the right: the whole text is put in order once it is
    // composed, so the days stand right of the hours, not the other way round.
    const std::string arabic = *rules::StartCountdownText(3 * kDay + 4 * kHour, WordsOf("Arabic"));
    // The composed text is still in reading order with unshaped letters; shaping is left to the
    // moment of display.
    EXPECT_EQ(arabic, "3 أيام 4 ساعات");
    // Needed again here because the word lookups above reset the device, and Displayed goes by the
    // current device language.
    engine::Device::SetLanguage("Arabic");
    EXPECT_EQ(LocalizationManager::Displayed(arabic), arabic_shaper::Shape(arabic));
    // Putting each word in display order and joining them afterwards gives a different string,
    // with the days left of the hours.
    EXPECT_NE(LocalizationManager::Displayed(arabic),
              "3 " + LocalizationManager::Line(47) + " 4 " + LocalizationManager::Line(48));
    engine::Device::Reset();
    EXPECT_EQ(LocalizationManager::Displayed(arabic), arabic) << "shaped in Arabic only";
}

TEST(EventRules, JoinRulesPickTheWayInAndTheStartButtonLook) {
    using A = rules::JoinAction;
    using P = rules::StartPicture;
    // Each row gives one state and what both Decide and LookFor must make of it, so the action
    // taken and the picture on the button can't drift apart.
    struct Case {
        const char* what;
        // Filled by position: run state, event level, waiting ticket, entered before, join mode,
        // coins, join cost. A balance equal to the cost is enough: 100 coins against 100 pays, 99
        // falls back to the ad.
        rules::JoinState s;
        A action;
        // Null where no event is to be sent; EXPECT_STREQ accepts null and matches it only with
        // null.
        const char* event;
        // True for the joins at event level 1 by free entry, coins or ad, even if the player
        // entered before. A ticket, a race inside a run and a later level leave the mark alone.
        bool marks;
        P picture;
        float scale;
        // Only the coin join shows a price; the free, ticket and ad looks hide it.
        bool cost;
    } cases[] = {
        {"free",
         {0, 1, false, false, 0, 0, 100},
         A::Free,
         "eventStart_joinWith_free",
         true,
         P::Flag,
         1.3f,
         false},
        {"coins",
         {0, 1, false, false, 1, 100, 100},
         A::Coins,
         "eventStart_joinWith_coin",
         true,
         P::Cash,
         1.0f,
         true},
        {"99 coins",
         {0, 1, false, false, 1, 99, 100},
         A::Ad,
         "eventStart_joinWith_reward",
         true,
         P::Ads,
         1.0f,
         false},
        {"ad mode",
         {0, 1, false, false, 2, 5000, 100},
         A::Ad,
         "eventStart_joinWith_reward",
         true,
         P::Ads,
         1.0f,
         false},
        {"entered before",
         {0, 1, false, true, 0, 5000, 100},
         A::Ad,
         "eventStart_joinWith_reward",
         true,
         P::Ads,
         1.0f,
         false},
        {"later stage",
         {0, 5, false, false, 0, 5000, 100},
         A::Ad,
         "eventStart_joinWith_reward",
         false,
         P::Ads,
         1.0f,
         false},
        {"in a run",
         {1, 3, false, true, 1, 0, 100},
         A::Race,
         "eventStart_race",
         false,
         P::Flag,
         1.3f,
         false},
        // A waiting ticket beats every rule of a player not in a run.
        {"ticket, free",
         {0, 1, true, false, 0, 0, 100},
         A::Ticket,
         "eventStart_joinWith_Ticket",
         false,
         P::Flag,
         1.3f,
         false},
        {"ticket, coins",
         {0, 1, true, false, 1, 500, 100},
         A::Ticket,
         "eventStart_joinWith_Ticket",
         false,
         P::Flag,
         1.3f,
         false},
        {"ticket, entered",
         {0, 1, true, true, 2, 0, 100},
         A::Ticket,
         "eventStart_joinWith_Ticket",
         false,
         P::Flag,
         1.3f,
         false},
        {"ticket, later stage",
         {0, 9, true, true, 2, 0, 100},
         A::Ticket,
         "eventStart_joinWith_Ticket",
         false,
         P::Flag,
         1.3f,
         false},
        {"odd run state",
         {2, 1, false, false, 0, 0, 100},
         A::Nothing,
         nullptr,
         false,
         P::Ads,
         1.0f,
         false},
    };
    for (const Case& c : cases) {
        const rules::JoinDecision d = rules::Decide(c.s);
        EXPECT_EQ(d.action, c.action) << c.what;
        EXPECT_STREQ(d.event, c.event) << c.what;
        EXPECT_EQ(d.marksEverEntered, c.marks) << c.what;
        const rules::StartLook look = rules::LookFor(c.s);
        EXPECT_EQ(look.picture, c.picture) << c.what;
        EXPECT_EQ(look.scale, c.scale) << c.what;
        EXPECT_EQ(look.costShown, c.cost) << c.what;
    }
    // Join mode 5 in the remote table acts as 2, and below 0 as 0.
    EXPECT_EQ(rules::ClampJoinMode(5), 2);
    // Clamping goes to the nearest end of 0 to 2, so a bad remote value still picks one of the
    // known modes.
    EXPECT_EQ(rules::ClampJoinMode(-3), 0);
}

TEST(EventRules, StagesAndRuns) {
    // A run is four stages long and levels count on from run to run: level 5 is stage 1 of run 1,
    // and level 16 is stage 4, as (16 - 1) % 4 + 1 gives. The join rules still treat level 5 as a
    // later stage, because they look at the level and not at the stage within the run.
    const int stages[] = {1, 2, 3, 4, 1, 4};
    const int levels[] = {1, 2, 3, 4, 5, 16};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rules::StageOf(levels[i]), stages[i]) << levels[i];
    EXPECT_EQ(rules::RunOf(4), 0);
    EXPECT_EQ(rules::RunOf(5), 1);
}

// Adds the event scene to the race fixture and puts the ad client under the test's control: an ad
// that was asked for stays open until the test calls client.Answer, so the state between request
// and result can be checked.
class EventTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // Registered after the base has set up its world; the tests rely on the event scene having
        // build index 1, with the race scene at 0.
        world.AddScene("event", BuildEventScene);
        client.Reset();
        client.SetFill(true, true, true);
        client.SetAwaitAnswers(true);
        Remote(R"({"rate_us_on":false})");
    }
    // The ad client and the device clock outlive a single test, so both are put back here; a clock
    // left standing would reach the tests that follow.
    void TearDown() override {
        client.Reset();
        engine::Device::UseRealClock();
        RaceFixture::TearDown();
    }
    // The default event starts at 2021-02-27 19:00:00 local time.
    static engine::Device::Clock::time_point Start() {
        // Parsed as local time, like the event's own date, so the distances to the start hold in
        // whatever time zone the tests run.
        return *engine::Device::ParseLocalTime("2021-02-27T19:00:00");
    }
    // Builds the scene anew, then runs one frame before the test reads it. Coins, tickets and
    // remote values must be set before this call.
    void LoadEvent() {
        world.LoadSceneNow(1);
        world.Frame(kFrame);
    }
    // For handlers bound with a number, where the name alone doesn't single out the button. Gives
    // false both when no such target exists and when the tap doesn't go through.
    bool TapArg(const char* handler, int arg) {
        engine::UiLookup target = engine::HandlerTargets::Find(handler, engine::HandlerArg{arg});
        return target && engine::EventSystem::Get().Tap(target.object).ok;
    }
    BKAdvertisementManager& client = BKAdvertisementManager::Instance();
};

TEST_F(EventTest, TheButtonCountsDownToTheStartByTheDeviceClock) {
    // The environment offer would hide the start screen's icons, this button among them.
    Remote(R"({"rate_us_on":false,"enviroment_popup_on":false,
               "santaEventAnnounceDate":"2021-02-20 00:00:00"})");
    // This is 2021-02-24 15:00, after the announce date, so the button is shown but can't be
    // tapped yet. The clock is set before the load because the first text is checked without
    // waiting for a beat.
    engine::Device::SetClock(Start() - seconds(3 * kDay + 4 * kHour));
    Load(4);
    EventPanel* panel = EventPanel::instance;
    ASSERT_TRUE(panel->eventButton->activeSelf());
    EXPECT_FALSE(panel->button->interactable);
    EXPECT_EQ(panel->countdownText->text, "3 DAYS 4 HOURS");
    EXPECT_FALSE(panel->liveBadge->activeSelf());

    // The clock set stands still: each beat reads the moment set.
    engine::Device::SetClock(Start() - seconds(2));
    // Slightly over a second, so that one beat of the countdown has surely passed; the later
    // one-second steps keep that margin.
    StepSeconds(1.05f);
    EXPECT_EQ(panel->countdownText->text, "2 SECONDS");
    engine::Device::SetClock(Start() - seconds(1));
    StepSeconds(1.0f);
    EXPECT_EQ(panel->countdownText->text, "2 SECONDS") << "one second before, the text stays";
    EXPECT_FALSE(panel->button->interactable);

    // The exact moment of the start already counts as live: the button opens, the badge appears
    // and the countdown goes.
    engine::Device::SetClock(Start());
    StepSeconds(1.0f);
    EXPECT_TRUE(panel->button->interactable);
    EXPECT_TRUE(panel->liveBadge->activeSelf());
    EXPECT_FALSE(panel->countdownText->gameObject()->activeSelf());
}

TEST_F(EventTest, ThePopupOpensByItselfOncePerStartAndNeverOnLevelOne) {
    Remote(R"({"enviroment_popup_on":false})");  // it would hide the event button
    engine::Device::SetClock(Start() + seconds(kDay));
    // Zero means the popup hasn't opened by itself yet in this session; opening sets it to 1, as
    // checked below.
    GameManager::SetSessionStart(0);
    // Level one shows neither button nor popup and doesn't use up the session's one opening, which
    // is why the load of level 3 still gets it.
    Load(1);
    EXPECT_FALSE(EventPanel::instance->eventButton->activeSelf());
    EXPECT_FALSE(EventPanel::instance->popup->activeSelf());
    Load(3);
    EXPECT_TRUE(EventPanel::instance->eventButton->activeSelf());
    EXPECT_TRUE(EventPanel::instance->popup->activeSelf());
    EXPECT_EQ(GameManager::SessionStart(), 1);
    ASSERT_TRUE(Tap("EventPanel.PopupCloser").ok);
    Load(3);
    EXPECT_FALSE(EventPanel::instance->popup->activeSelf()) << "once per application start";
    // The automatic opening is spent, but the button still leads by hand to the popup and from
    // there to the event scene.
    ASSERT_TRUE(Tap("EventPanel.EventButtonTapped").ok);
    ASSERT_TRUE(Tap("EventPanel.EventSceneLoader").ok);
    Step(2);
    EXPECT_EQ(world.activeScene().buildIndex, 1);
    ASSERT_NE(EventLevelManager::instance, nullptr);
}

TEST_F(EventTest, AFirstEntryShortOfCoinsAsksForAnAdAndCountsAsEntered) {
    // Join mode 1 asks for coins, and 99 against a cost of 100 is one short, so the entry turns
    // into an ad and the balance stays untouched.
    Remote(R"({"rate_us_on":false,"eventJoin_free_money_rw":1,"eventJoinCost":100})");
    GameManager::SetLevel(6);
    GameManager::SetTotalCoin(99);
    LoadEvent();
    EventScenePanel* panel = EventScenePanel::instance;
    EXPECT_EQ(panel->startButtonPicture->sprite, "Other/Ads");
    EXPECT_FALSE(panel->costText->gameObject()->activeSelf());
    // Throws away what loading recorded, so that the loop below sees only what the tap sends.
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    // Saved at the tap, while the ad is still unanswered; skipping the ad later doesn't take it
    // back.
    EXPECT_EQ(engine::Store::GetInt("isEverEnteredTheEvent", 0), 1);
    EXPECT_EQ(GameManager::TotalCoin(), 99);
    EXPECT_FALSE(panel->startButton->interactable);
    bool asked = false, reward = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded()) {
        asked |= r.name == "rw_EVENT_JOIN_tapped";
        reward |= r.name == "eventStart_joinWith_reward";
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(reward);
    // With enough coins now, a later first-stage entry still asks for an ad.
    ASSERT_EQ(client.Answer(BKRewardedAdResult::Skipped), "");
    // 500 coins would cover the cost, so the ad picture after this load can only come from the
    // saved mark of the earlier entry.
    GameManager::SetTotalCoin(500);
    LoadEvent();
    EXPECT_EQ(EventScenePanel::instance->startButtonPicture->sprite, "Other/Ads");
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    EXPECT_EQ(GameManager::TotalCoin(), 500);
    EXPECT_EQ(GameManager::InEvent(), 0);
}

// The join ad: finished starts the race and enters the run once; skipped and failed start nothing.
TEST_F(EventTest, TheJoinAdStartsTheRunOnlyWhenFinished) {
    for (BKRewardedAdResult result :
         {BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed, BKRewardedAdResult::Finished}) {
        // Clears the run state for each result; otherwise a run left open would make the tap start
        // a race without an ad.
        GameManager::SetInEvent(0);
        // The new scene also brings a fresh start button, since the tap of the pass before left
        // the old one disabled.
        LoadEvent();  // join mode 2 by default: an ad
        ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
        ASSERT_EQ(client.Answer(result), "");
        // Long enough for the countdown before the race to end, so a start that wasn't due would
        // show as well.
        StepSeconds(5.0f);
        if (result == BKRewardedAdResult::Finished) {
            EXPECT_EQ(GameManager::InEvent(), 1);
            EXPECT_EQ(LevelManager::gameState, GameState::Normal);
        } else {
            EXPECT_EQ(GameManager::InEvent(), 0);
            EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
            EXPECT_FALSE(EventScenePanel::instance->startButton->interactable);
        }
    }
}

TEST_F(EventTest, TheEventRaceHasTwoLanesAndTheStagesRivalTunedFromTheEventRows) {
    // One coefficient per stage, in percent: stage 2 takes the second entry, 80, which gives the
    // factor 0.8 below. The rival's data rows are read at index 2 for the same stage.
    Remote(R"({"rate_us_on":false,"coefficientOfEnemyPowerForEvent":"50|80|100|120"})");
    GameManager::SetLevel(40);
    GameManager::SetEventLevel(2);
    LoadEvent();
    EventLevelManager* lm = EventLevelManager::instance;
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(Lanes(*lm).size(), 2u);
    EXPECT_EQ(lm->roadPieceIndex, 2);
    ASSERT_NE(lm->enemy, nullptr);
    EXPECT_EQ(lm->enemy->transform()->position().x, -5.0f);
    const Vehicle* v = lm->enemy->GetComponent<Vehicle>();
    const auto& d = *lm->enemyData;
    // Level 40 caps both level terms: 1.6 and 2.2 (0.0125 × 40 = 0.5 is below its cap).
    EXPECT_NEAR(v->_vehicleTorque.speedOfGear, d.eventSpeedOfGear[2] * 0.8f + 0.5f, 1e-4f);
    EXPECT_NEAR(v->_vehicleTorque.engineTorque, d.eventEngineTorque[2] * 0.8f + 0.8f, 1e-4f);
    EXPECT_EQ(v->_vehicleTorque.numberOfGears, d.eventNumberOfGear[2]);
    EXPECT_EQ(v->gearDelayTime, d.eventGearDelayTime[2]);
    EXPECT_EQ(EventUpperPanel::instance->t_Level->text, "STAGE 2");
    // The items count from zero: item 0 is stage 1, already won and ticked, item 1 is the stage to
    // play, and item 2 lies ahead and is half transparent.
    EXPECT_TRUE(EventScenePanel::instance->items[0].tick->activeSelf());
    EXPECT_FALSE(EventScenePanel::instance->items[1].tick->activeSelf());
    EXPECT_EQ(EventScenePanel::instance->items[2].picture->color.a, 0.5f);
    StepSeconds(0.3f);  // the marker of the stage to play pulses, the others stand still
    EXPECT_GT(EventScenePanel::instance->items[1].root->transform()->localScale().x, 1.01f);
    EXPECT_EQ(EventScenePanel::instance->items[0].root->transform()->localScale().x, 1.0f);
    ASSERT_TRUE(Tap("EventScenePanel.ExitButtonHandle").ok);
    Step(2);
    EXPECT_EQ(world.activeScene().buildIndex, 0);
}

}  // namespace

namespace {

// A race lost inside a paid run: the same stage again, for free, still in the run.
TEST_F(EventTest, ALostStageIsRacedAgainInsideTheRun) {
    Remote(R"({"rate_us_on":false,"eventJoin_free_money_rw":0})");
    LoadEvent();
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    EXPECT_EQ(GameManager::InEvent(), 1);
    StepSeconds(4.5f);
    ASSERT_EQ(LevelManager::gameState, GameState::Normal);
    // The rival crosses the line first, then the player.
    EventLevelManager* lm = EventLevelManager::instance;
    // Placing the rival by hand fixes the finishing order without driving the race, so the
    // player's finish right after it counts as a loss.
    lm->AddToLeaderboard(lm->enemy);
    Orvex::DrainRecorded();
    Player::instance->EventFinishFunc();
    EXPECT_EQ(LevelManager::gameState, GameState::Failed);
    // Counted rather than flagged, so a loss reported twice fails the test too.
    int failed = 0;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        failed += r.kind == "levelFailed" && r.level == 1;
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(GameManager::EventLevel(), 1);
    EXPECT_EQ(GameManager::InEvent(), 1);
    // Gives the result panel time to come up before its button is tapped.
    StepSeconds(1.5f);
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassFailHandleEvent", 0));
    Step(2);
    ASSERT_NE(EventScenePanel::instance, nullptr);
    // The flag stands for a race inside a run: the loss kept both the run and stage 1, so nothing
    // is asked for again.
    EXPECT_EQ(EventScenePanel::instance->startButtonPicture->sprite, "Other/MiniFlag");
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    bool race = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded()) race |= r.name == "eventStart_race";
    EXPECT_TRUE(race);
}

}  // namespace

namespace {

// An out-of-range join mode from the remote table is the ad mode, however many coins there are.
TEST_F(EventTest, JoinModeFiveActsAsTheAdMode) {
    Remote(R"({"rate_us_on":false,"eventJoin_free_money_rw":5})");
    // Far above what a coin join would need, so an unchanged balance shows that the coin way
    // wasn't taken.
    GameManager::SetTotalCoin(5000);
    LoadEvent();
    // The panel holds the clamped mode, not the raw 5 from the remote table.
    EXPECT_EQ(EventScenePanel::instance->eventJoin_free_money_rw, 2);
    EXPECT_EQ(EventScenePanel::instance->startButtonPicture->sprite, "Other/Ads");
    Orvex::DrainRecorded();
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    EXPECT_EQ(GameManager::TotalCoin(), 5000);
    bool asked = false;
    for (const OutboxRecord& r : Orvex::DrainRecorded()) asked |= r.name == "rw_EVENT_JOIN_tapped";
    EXPECT_TRUE(asked);
}

// A bought ticket is spent on the next entry, ahead of a paid join.
TEST_F(EventTest, AWaitingTicketIsSpentOnTheNextEntry) {
    Remote(R"({"rate_us_on":false,"eventJoin_free_money_rw":1})");
    // With join mode 1 this balance would pay for the entry; that it stays at 5000 while the
    // ticket count drops to 0 shows which of the two was used.
    GameManager::SetTotalCoin(5000);
    GameManager::SetEventTicketPurchased(1);
    LoadEvent();
    EXPECT_EQ(EventScenePanel::instance->startButtonPicture->sprite, "Other/MiniFlag");
    ASSERT_TRUE(Tap("EventScenePanel.HandleEventGameStart").ok);
    EXPECT_EQ(GameManager::TotalCoin(), 5000);
    EXPECT_EQ(GameManager::EventTicketPurchased(), 0);
    EXPECT_EQ(GameManager::InEvent(), 1);
    StepSeconds(4.5f);
    EXPECT_EQ(LevelManager::gameState, GameState::Normal);
}

}  // namespace
