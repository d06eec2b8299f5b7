// The race screen's top bar: the caption of each kind of race, the retry
// button shown while the race runs, and what the retry gives up.
#include "garage/upper_panel.h"

#include <gtest/gtest.h>

#include <climits>

#include "../outcome/outcome_fixture.h"
#include "engine/ui/text.h"

namespace {

using outcome_test::OutcomeFixture;

class UpperPanelTest : public OutcomeFixture {
  protected:
    // Looked up again at each call, so no pointer is kept across a reload. The lookup has to find
    // a hidden button too, since the tests dereference the result while it is inactive.
    static engine::GameObject* Retry() { return At("Canvas/UpperPanel/Race/RetryButton"); }
};

TEST_F(UpperPanelTest, TheCaptionNamesTheRaceOfEachMode) {
    // The three counters differ, so a caption that reads the wrong one shows.
    GameManager::SetLevel(7);
    GameManager::SetDragLevel(4);
    GameManager::SetBonusLevel(3);
    struct Case {
        bool drag, bonus, chase;
        const char* caption;
    } cases[] = {
        {false, false, false, "LEVEL 7"},
        {true, false, false, "LEVEL 4"},  // the drag race's own counter
        {false, true, false, "BONU$ LEVEL 3"},
        {false, false, true, "ON THE RUN"},
    };
    for (const Case& c : cases) {
        RaceModes::DragActivation = c.drag;
        RaceModes::BonusActivation = c.bonus;
        RaceModes::OnTheRunActive = c.chase;
        EXPECT_EQ(UpperPanel::Caption(), c.caption);
    }
    // The flags are static and the last case leaves the chase on; the scene loaded below would
    // otherwise be captioned "ON THE RUN".
    RaceModes::DragActivation = RaceModes::BonusActivation = RaceModes::OnTheRunActive = false;
    Load(7);
    EXPECT_EQ(UpperPanel::instance->levelText->text, "LEVEL 7");
}

TEST_F(UpperPanelTest, RetryShowsWhileTheRaceRunsAndIgnoresOddIndexes) {
    Load(3);
    EXPECT_FALSE(Retry()->activeInHierarchy());
    StartRace();
    EXPECT_TRUE(Retry()->activeInHierarchy());
    // INT_MIN has no positive counterpart in an int, so code that negates the index would overflow
    // on it.
    UpperPanel::instance->Activater(false, INT_MIN);
    UpperPanel::instance->Activater(false, 99);
    UpperPanel::instance->Activater(false, -3);
    EXPECT_TRUE(Retry()->activeInHierarchy());
    // A valid index does hide the button, which proves that the calls above were ignored for their
    // index alone.
    UpperPanel::instance->Activater(false, 1);
    EXPECT_FALSE(Retry()->activeInHierarchy());
}

TEST_F(UpperPanelTest, RetryGivesTheLevelUpAndStartsItAgain) {
    Load(3);
    StartRace();
    // The status and the map flag are set away from their resting values so that the retry has
    // something to clear.
    GameManager::SetLevelStatus(2);
    RaceModes::DragMapActivation = true;
    // Discards what the load and the start recorded, so a levelFailed found below comes from the
    // retry.
    outcome_test::Drain();
    ASSERT_TRUE(Tap("UpperPanel.RetryButtonHandleEvent").ok);
    FinishReload();
    EXPECT_EQ(GameManager::LevelStatus(), 0);
    EXPECT_FALSE(RaceModes::DragMapActivation);
    EXPECT_EQ(GameManager::Level(), 3);
    EXPECT_EQ(LevelManager::gameState, GameState::BeforeStart);
    bool failed = false;
    for (const auto& r : outcome_test::Drain())
        failed = failed || r.value("kind", "") == "levelFailed";
    EXPECT_TRUE(failed);
}

}  // namespace
