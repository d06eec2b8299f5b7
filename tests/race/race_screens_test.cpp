// The scene wiring links every screen the race calls, each link follows the
// scene it was made in, and an unlinked screen is one that does nothing.
#include "race/race_screens.h"

#include "controls/gear/gearbox.h"
#include "outcome/cash_panel.h"
#include "race_fixture.h"

namespace race_test {
namespace {

using RaceScreensTest = RaceFixture;

TEST_F(RaceScreensTest, TheRaceSceneLinksEveryScreenItBuilds) {
    Load(3);
    RaceScreens& links = RaceScreens::links();
    EXPECT_TRUE(links.gearGate);
    EXPECT_TRUE(links.revCounter);
    EXPECT_TRUE(links.nitroGauge);
    EXPECT_TRUE(links.nitroFinish);
    EXPECT_TRUE(links.levelEnd);
    EXPECT_TRUE(links.explosionSmoke);
    EXPECT_TRUE(links.coinCounter);
    EXPECT_TRUE(links.sound);
    EXPECT_TRUE(links.haptics);
    for (int k = 0; k < static_cast<int>(RacePanelKind::Count); ++k)
        EXPECT_TRUE(links.panels[k]) << "panel kind " << k;
    EXPECT_EQ(links.dressings().size(), 3u) << "pedals, wheels and hazards dress the race";
}

TEST_F(RaceScreensTest, ALinkFollowsItsSceneAndReadsUnsetOnceItsObjectIsGone) {
    Load(3);
    GearGate* first = RaceScreens::links().gearGate.get();
    ASSERT_EQ(first, static_cast<GearGate*>(Gearbox::instance));
    Load(3);  // a reload builds new screens and links them
    EXPECT_EQ(RaceScreens::links().gearGate.get(), static_cast<GearGate*>(Gearbox::instance));
    EXPECT_NE(Gearbox::instance, nullptr);

    engine::World::instance().DestroyImmediate(CashPanel::instance->gameObject());
    EXPECT_FALSE(RaceScreens::links().coinCounter);
    // The race still runs its step; nothing is credited and nothing crashes.
    RaceScreens::Coins().CreditLevelReward(70);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
}

TEST_F(RaceScreensTest, WithoutAScreenTheRaceMeetsOneThatDoesNothing) {
    // No scene built: every call is answered, the bots' shift says why it did nothing.
    EXPECT_FALSE(RaceScreens::links().gearGate);
    EXPECT_EQ(RaceScreens::Gate().ShiftTo(1), "shift: there is no gear gate on screen");
    RaceScreens::Activate(RacePanelKind::Pedals, true);
    RaceScreens::End().CompleteWith(true, 0.0f);
    RaceScreens::Sound().Play("Victory");
}

}  // namespace
}  // namespace race_test
