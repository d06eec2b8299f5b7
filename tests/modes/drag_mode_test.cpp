// The drag race: its entry on the start screen, the progress map, the
// between-levels offer and its ad, and a drag race entered from the start
// screen and won, all through the real race scene.
#include "modes/drag/drag_mode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "modes/drag/drag_map.h"
#include "modes/drag/drag_mode_popup.h"
#include "modes_fixture.h"
#include "outcome/complete_panel.h"
#include "race/race_modes.h"
#include "services/ad_manager.h"

namespace {

using modes_test::ModesFixture;

// An offer is due when level minus start leaves no remainder on division by the frequency. With
// start 4 and frequency 5, level 9 gives 5 and is due, while level 10 gives 6, which leaves 1.
// Frequency 0 must be handled before the division.
TEST(DragModePopupOffer, DueOnTheFirstLevelAndEveryFrequencyAfterIt) {
    struct Case {
        int level, start, frequency;
        bool due;
    } cases[] = {
        {4, 4, 5, true},  {9, 4, 5, true},   {14, 4, 5, true}, {5, 4, 5, false},
        {8, 4, 5, false}, {10, 4, 5, false}, {3, 4, 5, false},  // 3 − 4 = −1 leaves −1
        {4, 4, 0, true},  {9, 4, 0, false},                     // frequency 0: only the first level
        {2, 4, -1, true}, {37, 4, -1, true},                    // −1: every level
        {-1, 4, 5, true},  // −5 leaves 0 by the truncated remainder
    };
    for (const Case& c : cases)
        EXPECT_EQ(DragModePopup::OfferDue(c.level, c.start, c.frequency), c.due)
            << "level " << c.level << " start " << c.start << " frequency " << c.frequency;
}

class DragModeTest : public ModesFixture {
  protected:
    // A missing object or image gives a readable placeholder, so a wrong path shows up as a failed
    // comparison and not as a crash.
    static std::string Sprite(const std::string& path) {
        engine::GameObject* go = At(path);
        engine::Image* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image ? image->sprite : "<none>";
    }
    static bool MapShown() { return ShownAt("Canvas/PlayArea/DragMap"); }
    // The colour of the start panel's image, which the map changes while it is up. The scene must
    // be loaded before this is called.
    static engine::Color Dimming() {
        return At("Canvas/PlayArea/PlayStartPanel")->GetComponent<engine::Image>()->color;
    }
    // Where the start prompt sits relative to its anchor; the tests use the height to see whether
    // it has been moved clear of the map.
    static engine::Vector2 Prompt() {
        return At("Canvas/PlayArea/TapToPlay")
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition();
    }
};

// What the start screen shows for the level and the drag ladder, and what
// happens to a flag left on from before.
TEST_F(DragModeTest, TheEntryFollowsTheUnlockLevelAndTheLadder) {
    struct Case {
        const char* what;
        int level, dragLevel;
        bool flagBefore;
        const char* shown;  // the one entry element on screen
        bool flagAfter;
    } cases[] = {
        {"below the unlock level a leftover flag is cleared", 7, 1, true, "DragStart", false},
        {"from the unlock level on the button", 8, 1, false, "DragButton", false},
        {"the mode on: the way back", 8, 3, true, "NormalButton", true},
        {"the ladder done: the badge, and no eleventh race", 12, 11, true, "CompletedDrag", false},
    };
    // Each of the four is checked in every case, so a second entry left on screen fails as surely
    // as a missing one.
    const char* entries[] = {"DragStart", "DragButton", "NormalButton", "CompletedDrag"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The entry is decided while the level loads, so the ladder and the leftover flag have to
        // be in place first.
        GameManager::SetDragLevel(c.dragLevel);
        RaceModes::DragActivation = c.flagBefore;
        Orvex::DrainRecorded();
        LevelManager& lm = Load(c.level);
        for (const char* e : entries)
            EXPECT_EQ(ShownAt(std::string("Canvas/PlayArea/") + e), std::string(e) == c.shown) << e;
        // Below the unlock level and after the tenth race the flag is taken away; in between, a
        // flag that was on stays on.
        EXPECT_EQ(RaceModes::DragActivation, c.flagAfter);
        // The road follows the flag as the entry left it.
        EXPECT_EQ(lm.goroad == &lm.levelObject->DragRoadPrefabs, c.flagAfter);
        // The ladder has ten races, so only the row at step 11 reports it as completed.
        EXPECT_EQ(Has(Events(), "Drag_mode_completed"), c.dragLevel > 10);
        // The locked badge names the level that unlocks the mode, not level 7 which is being
        // played.
        if (std::string(c.shown) == "DragStart")
            EXPECT_EQ(TextAt("Canvas/PlayArea/DragStart/Text"), "LEVEL 8");
        if (c.flagAfter) {
            // With the mode on, the label shows the step of the drag ladder, 3, although level 8
            // is loaded.
            EXPECT_EQ(TextAt("Canvas/PlayArea/Level/LevelText"), "LEVEL 3");
            EXPECT_FALSE(ShownAt("Canvas/PlayArea/LevelStructurePanel"));
        }
    }
}

TEST_F(DragModeTest, TheLockedBadgeAndTheWayBackReportThemselves) {
    Load(5);
    ASSERT_TRUE(Tap("DragMode.LockDragButtonTab").ok);
    EXPECT_TRUE(Has(Events(), "locked_dragmode_icon_tapped"));

    // Level 9 is past the unlock level and step 4 is within the ladder, so the flag survives the
    // load and there is a mode to leave.
    RaceModes::DragActivation = true;
    GameManager::SetDragLevel(4);
    Load(9);
    Orvex::DrainRecorded();
    TapAndReload("DragMode.NormalModePanel");
    EXPECT_FALSE(RaceModes::DragActivation);
    EXPECT_TRUE(Has(Events(), "From_drag_to_mainmenu"));
    // Clearing the flag alone would not be enough: the reload must also have gone back to the
    // ordinary roads.
    EXPECT_EQ(LevelManager::instance->goroad, &LevelManager::instance->levelObject->roadPrefabs);
    EXPECT_TRUE(ShownAt("Canvas/PlayArea/DragButton"));
}

TEST_F(DragModeTest, TheMapMarksTheRacesWonAndTheNextAndGoesWhenTheRaceStarts) {
    GameManager::SetDragLevel(3);
    // The map needs both flags. With the mode alone the start screen stays free of it, as a later
    // test shows.
    RaceModes::DragActivation = RaceModes::DragMapActivation = true;
    Load(9);
    Step(1);
    ASSERT_TRUE(MapShown());
    // At step 3 the races below 3 are won, race 3 is next and race 4 keeps its plain marker.
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker1"), DragMap::kWonSprite);
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker2"), DragMap::kWonSprite);
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker3"), DragMap::kNextSprite);
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker4"), "Drag/Marker");
    // The panel is a nearly black tint at about 70 percent: 179 / 255 is 0.702 for alpha and 10 /
    // 255 is 0.039 for red. The small tolerance allows for rounding.
    EXPECT_NEAR(Dimming().a, 179.0f / 255.0f, 1e-4f);
    EXPECT_NEAR(Dimming().r, 10.0f / 255.0f, 1e-4f);
    EXPECT_EQ(Prompt().y, 200.0f);

    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    // Starting the race hides the map in the same call, with no frame in between, and puts the
    // panel's tint and the prompt back to their places.
    EXPECT_FALSE(MapShown());
    EXPECT_EQ(Dimming().a, 0.0f);
    EXPECT_EQ(Dimming().r, 1.0f);
    EXPECT_EQ(Prompt().y, 0.0f);
}

// An engine upgrade bought on the start screen dismisses the map as well.
TEST_F(DragModeTest, AnUpgradeBoughtUnderTheMapDismissesIt) {
    // Enough coins for the upgrade. The check at the end that some were spent proves that the
    // purchase went through and the tap did not merely close the map.
    GameManager::SetTotalCoin(5000);
    RaceModes::DragActivation = RaceModes::DragMapActivation = true;
    Load(9);
    Step(1);
    ASSERT_TRUE(MapShown());
    ASSERT_TRUE(TapArg("UpgradePanel.HandleEventClickEngineUpgrade", 0).ok);
    EXPECT_FALSE(MapShown());
    EXPECT_LT(GameManager::TotalCoin(), 5000);
}

TEST_F(DragModeTest, WithoutTheMapFlagTheModeShowsNoMap) {
    RaceModes::DragActivation = true;
    // The flag is static and shared by the tests in one process, so it is cleared here and not
    // assumed to be off.
    RaceModes::DragMapActivation = false;
    Load(9);
    EXPECT_FALSE(MapShown());
    EXPECT_EQ(Prompt().y, 0.0f);
    EXPECT_TRUE(ShownAt("Canvas/PlayArea/NormalButton"));
}

// The whole ladder step a player takes: the drag button, the map, the race won.
TEST_F(DragModeTest, ADragRaceEnteredFromTheStartScreenAndWon) {
    // A drag gear speed above the built-in 1, which caps the car near 113 km/h,
    // under the rival's 160.
    Remote(R"({"Drag_mode_speedOfGear":1.3,"rate_us_on":false})");
    // Level 8 is the first one with the drag button, and the test leaves the mode off so that only
    // the button can turn it on.
    Load(8);
    Orvex::DrainRecorded();
    TapAndReload("DragMode.DragModeActivation");
    ASSERT_TRUE(RaceModes::DragActivation);
    EXPECT_TRUE(Has(Events(), "Drag_mode_tapped"));
    // Taken after the reload, because the tap builds the scene again and a manager fetched earlier
    // would belong to the old one.
    LevelManager& lm = *LevelManager::instance;
    // The test has not set the map flag itself, so the map shown here comes from entering through
    // the button.
    ASSERT_TRUE(MapShown());
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker1"), DragMap::kNextSprite);

    // One rival, one lane 4 m aside, on the first drag road.
    ASSERT_EQ(lm.goroad, &lm.levelObject->DragRoadPrefabs);
    EXPECT_EQ((*lm.goroad)[lm.roadPieceIndex].name, "DragRoad 01");
    const auto lanes = Lanes(lm);
    ASSERT_EQ(lanes.size(), 2u);
    // The second lane lies towards lower x. The rival's offset from the player is compared with
    // the same −4, so it has to stand in that lane.
    EXPECT_FLOAT_EQ(lanes[1]->transform()->position().x - lanes[0]->transform()->position().x,
                    -4.0f);
    ASSERT_EQ(lm.enemyList.size(), 1u);
    EXPECT_NEAR(lm.enemyList[0]->transform()->position().x - lm.player->transform()->position().x,
                -4.0f, 0.01f);

    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    EXPECT_FALSE(MapShown());
    DriveInTheGreen(60.0f);
    ASSERT_EQ(LevelManager::gameState, GameState::Victory);
    // The win moves the drag ladder from 1 to 2 and leaves the ordinary level at 8; the two are
    // counted apart.
    EXPECT_EQ(GameManager::DragLevel(), 2);
    EXPECT_EQ(GameManager::Level(), 8);
    const auto events = Events();
    EXPECT_FALSE(Has(events, "levelStarted"));  // a drag race reports no level
    EXPECT_FALSE(Has(events, "levelCompleted"));

    // The victory screen's next button: the ladder goes on with its second race.
    for (int i = 0;
         i < 30 * 60 && !engine::HandlerTargets::Find("CompletePanel.LevelPassVictoryHandleEvent",
                                                      engine::HandlerArg{0});
         ++i)
        Step(1);
    // The loop above waits up to 1800 frames for the button to accept a tap. If it never does,
    // this assertion fails and the test does not wait for ever.
    ASSERT_TRUE(TapArg("CompletePanel.LevelPassVictoryHandleEvent", 0).ok);
    StepSeconds(2.0f);
    ASSERT_TRUE(RaceModes::DragActivation);
    // The next race has a new scene, so the manager is fetched again; the earlier reference
    // belongs to the race just won.
    LevelManager& next = *LevelManager::instance;
    EXPECT_EQ((*next.goroad)[next.roadPieceIndex].name, "DragRoad 02");
    EXPECT_TRUE(MapShown());
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker1"), DragMap::kWonSprite);
    EXPECT_EQ(Sprite("Canvas/PlayArea/DragMap/Marker2"), DragMap::kNextSprite);
}

// Adds the between-levels offer to the drag tests, keeping their helpers for reading the scene.
class DragOfferTest : public DragModeTest {
  protected:
    void SetUp() override {
        DragModeTest::SetUp();
        // Sent after the base set-up. A first level of 4 and a frequency of 5 make the offer due
        // on 4, 9, 14 and so on, which the tests below rely on.
        Remote(R"({"new_drag_mode_on":true,"new_drag_mode_first_level":4,
                   "new_drag_mode_frequency":5,"rate_us_on":false})");
    }
    static bool OfferShown() { return ShownAt("Canvas/DragModePopup"); }
    // Describes this offer for the checks shared with other modes: the popup and its decline
    // button, the handlers to tap, the events to expect, the flag a grant switches on and the
    // roads it leads to.
    const modes_test::OfferUnderTest offer{"Canvas/DragModePopup",
                                           "Canvas/DragModePopup/Panel/Nothank",
                                           "DragModePopup.Drag",
                                           "DragModePopup.Normal",
                                           "rw_new_drag_mode_tapped",
                                           "rw_new_drag_mode_completed",
                                           "drag_nothanks",
                                           &RaceModes::DragActivation,
                                           &content::LevelAssetCreate::DragRoadPrefabs};
};

// Most refused rows use level 9, which is due, and change a single condition, so each shows that
// this condition alone holds the offer back.
TEST_F(DragOfferTest, DueOnFourNineAndFourteenAndNeverRightAfterADragRace) {
    struct Case {
        const char* what;
        int level;
        bool dragPlayed, modeOn;
        GameState stateBefore;
        bool shown;
    } cases[] = {
        {"level 4", 4, true, false, GameState::Victory, true},
        {"level 9", 9, true, false, GameState::Victory, true},
        {"level 14", 14, true, false, GameState::Failed, true},
        {"level 10 is not due", 10, true, false, GameState::Victory, false},
        {"right after a drag race", 9, false, false, GameState::Victory, false},
        {"while the mode is on", 9, true, true, GameState::Victory, false},
        {"a reload in the middle of a race", 9, true, false, GameState::Normal, false},
        {"over a bonus level", 9, true, false, GameState::Victory, false},
        {"the ladder done", 9, true, false, GameState::Victory, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two rows are picked out by their text, here and in the next statement. Rewording a label
        // without changing the comparison would run the row as an ordinary level 9, and the offer
        // would appear.
        RaceModes::BonusActivation = std::string(c.what) == "over a bonus level";
        GameManager::SetDragLevel(std::string(c.what) == "the ladder done" ? 11 : 1);
        // False stands for having just come from a drag race; true lets the offer through.
        CompletePanel::dragPlayed = c.dragPlayed;
        RaceModes::DragActivation = c.modeOn;
        // The state left by the previous scene is read on loading: a finished race allows the
        // offer, while one still running means a reload in mid-race.
        LevelManager::gameState = c.stateBefore;
        Orvex::DrainRecorded();
        Load(c.level);
        Step(2);
        EXPECT_EQ(OfferShown(), c.shown);
        // The event has to agree with the screen, so an offer that is held back must not report
        // itself either.
        EXPECT_EQ(Has(Events(), "drag_popped"), c.shown);
        // Each row sets both flags anew, so this matters after the last one, where they would stay
        // on for whatever runs next.
        RaceModes::DragActivation = RaceModes::BonusActivation = false;
    }
}

TEST_F(DragOfferTest, TheDeclineComesASecondLaterAndEndsTheOffer) {
    Load(9);
    Step(2);
    ExpectTheDeclineHeldBackThenEndingTheOffer(offer);
}

// With the gift-box rule (the default) it opens with no ad ready.
TEST_F(DragOfferTest, WithTheGiftBoxRuleItDoesNotWaitForAnAd) {
    // Only the first value differs from the fill that lets the waiting offer open in the next
    // test.
    client.SetFill(false, true, true);
    Load(4);
    Step(2);
    EXPECT_TRUE(OfferShown());
}

// Without the gift-box rule the offer waits for an ad to be ready.
TEST_F(DragOfferTest, WaitingForAnAdItOpensOnceOneIsReady) {
    Remote(R"({"new_drag_mode_on":true,"new_drag_show_firs_time":false,"rate_us_on":false})");
    client.SetFill(false, true, true);
    Load(4);
    // Five frames are more than the two that suffice once an ad is ready, so the offer is absent
    // for want of an ad and not for want of time.
    Step(5);
    EXPECT_FALSE(OfferShown());
    client.SetFill(true, true, true);
    Step(2);
    EXPECT_TRUE(OfferShown());
}

// The ad of the offer: watched to the end it starts the drag race once;
// skipped or failed it grants nothing and leaves the offer up.
TEST_F(DragOfferTest, TheDragModeAdGrantsOnlyWhenFinished) {
    for (BKRewardedAdResult result :
         {BKRewardedAdResult::Finished, BKRewardedAdResult::Skipped, BKRewardedAdResult::Failed}) {
        SCOPED_TRACE(static_cast<int>(result));
        // The first pass ends with the mode granted, so the three values are put back before each
        // load. Any one of them left over, the mode on, a drag race just played or a race still
        // running, would keep the offer from opening.
        RaceModes::DragActivation = false;
        CompletePanel::dragPlayed = true;
        LevelManager::gameState = GameState::Victory;
        Load(9);
        Step(2);
        ExpectTheOfferAdToGrantOnlyWhenFinished(offer, result);
    }
}

}  // namespace
