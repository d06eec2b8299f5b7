// The upgrade buttons of the car shop's stat rows, driven headless: the shop
// screen is not built yet, so each test hands the panel rows of its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/particle_system.h"
#include "engine/ui/slider.h"
#include "garage/upgrade_panel.h"
#include "race/player.h"
#include "race/vehicle.h"
#include "upgrade_fixture.h"

using garage_test::UpgradeFixture;

namespace {

using engine::GameObject;
using Kind = UpgradeKind;

// Builds stat rows by hand and hands them to the panel of the loaded race scene. A test calls
// LoadShop first, then a Show method to bring a row up to date, then a click handler, and reads
// the result off the row's widgets.
class UpgradePanelShopTest : public UpgradeFixture {
  protected:
    // A stat row as the shop lays it out, bars on a 0..1000 scale, the maximum panel hidden.
    static ShopUpgradeRow MakeRow(const char* name, float top) {
        ShopUpgradeRow row;
        GameObject* root = GameObject::Create(name);
        // Raises the maximum before a value is set, since stats such as a top speed of 222 must
        // fit on the bar.
        auto bar = [root](const char* n) {
            auto* s = GameObject::Create(n, root)->AddComponent<engine::Slider>();
            s->SetMaxValue(1000.0f);
            return s;
        };
        row.currentBar = bar("Current");
        row.nextBar = bar("Next");
        row.topBar = bar("Top");
        row.topBar->SetValue(top);
        row.highlight = GameObject::Create("Highlight", root)->AddComponent<engine::Image>();
        // The face, price, marks, overlay and maximum panel hang under the button, while the bars
        // and the highlight sit beside it under the root.
        GameObject* button = GameObject::Create("Button", root);
        row.button = button->AddComponent<engine::Button>();
        row.face = GameObject::Create("Face", button)->AddComponent<engine::Image>();
        row.priceLabel = GameObject::Create("Price", button)->AddComponent<engine::Text>();
        row.actionMarks = {GameObject::Create("Mark0", button),
                           GameObject::Create("Mark1", button)};
        row.overlay = GameObject::Create("Overlay", button);
        row.maxPanel = GameObject::Create("Max", button);
        // Both badges are children of the maximum panel, so they can be seen only while it is
        // active. The tests read activeSelf, which tells a badge's own flag apart from its
        // parent's.
        row.maxReachedBadge = GameObject::Create("Reached", row.maxPanel);
        row.availableLaterBadge = GameObject::Create("Later", row.maxPanel);
        row.maxPanel->SetActive(false);
        // The row holds pointers to its widgets, so the copy given to the panel still refers to
        // the same objects.
        return row;
    }

    // Loads the level and gives the panel its three rows, the ceilings of the player car.
    void LoadShop(int level, int coins) {
        // Must come first: the load provides the panel that takes the rows and the player car that
        // supplies their ceilings. The current and next bars get no value here, so a test that
        // depends on the next bar sets it itself.
        LoadWith(level, coins);
        const Vehicle& car = *Player::instance->vehicle;
        Panel().MaxSpeed = MakeRow("MaxSpeed", car.TopSpeed);
        Panel().SpeedOfGear = MakeRow("SpeedOfGear", car.MaxSpeedOfGear);
        Panel().NitroTime = MakeRow("NitroTime", car.TopNitroTime);
        Panel().UpgradePartical =
            GameObject::Create("UpgradePartical")->AddComponent<engine::ParticleSystem>();
        Panel().shopCashTextAnimate = [this] { ++shopCounterAnimations; };
    }

    // Returns the panel's own row, not a copy, so what a test changes is what the panel works
    // with. A kind that is neither Engine nor SpeedOfGear gets the nitro row.
    static ShopUpgradeRow& Row(Kind kind) {
        return kind == Kind::Engine        ? Panel().MaxSpeed
               : kind == Kind::SpeedOfGear ? Panel().SpeedOfGear
                                           : Panel().NitroTime;
    }
    static void Refresh(Kind kind) {
        if (kind == Kind::Engine) Panel().ShowEngineInShop();
        if (kind == Kind::SpeedOfGear) Panel().ShowSpeeofGearInShop();
        if (kind == Kind::Nitro) Panel().ShowNitroInShop();
    }

    // Starts at 0 in each test, because gtest builds a new fixture object for each one.
    int shopCounterAnimations = 0;
};

// Takes both sides of each threshold: engine and gear speed open at race level 2, nitro at 3. A
// locked button shows the later badge and hides its price.
TEST_F(UpgradePanelShopTest, ButtonsWaitForTheirRaceLevel) {
    struct Case {
        Kind kind;
        int raceLevel;
        bool later;
    } cases[] = {
        {Kind::Engine, 1, true},       {Kind::Engine, 2, false}, {Kind::SpeedOfGear, 1, true},
        {Kind::SpeedOfGear, 2, false}, {Kind::Nitro, 1, true},   {Kind::Nitro, 2, true},
        {Kind::Nitro, 3, false},
    };
    for (const Case& r : cases) {
        SCOPED_TRACE("kind " + std::to_string(K(r.kind)) + " at race level " +
                     std::to_string(r.raceLevel));
        // With 100000 coins the price cannot be what disables a button, which leaves the race
        // level. The scene is loaded again for each case, so the rows start fresh.
        LoadShop(r.raceLevel, 100000);
        Refresh(r.kind);
        const ShopUpgradeRow& row = Row(r.kind);
        EXPECT_EQ(row.button->interactable, !r.later);
        EXPECT_EQ(row.maxPanel->activeSelf(), r.later);
        EXPECT_EQ(row.priceLabel->gameObject()->activeSelf(), !r.later);
        if (r.later) {
            EXPECT_TRUE(row.availableLaterBadge->activeSelf());
            EXPECT_FALSE(row.maxReachedBadge->activeSelf());
            // The highlight stays on for a row that opens later, whereas a row at its ceiling
            // loses it.
            EXPECT_TRUE(row.highlight->gameObject()->activeSelf());
        }
    }
}

TEST_F(UpgradePanelShopTest, AtTheCarsCeilingTheButtonShowsItsMaximum) {
    // Each engine upgrade adds 7, so 11 is the first count past the ceiling: ten would give 220,
    // still below 222. It is stored before the load so that the player car starts with it.
    GameManager::SetEngineUpgrade(11);  // 150 + 77 is past the first car's 222
    LoadShop(3, 100000);
    Panel().ShowEngineInShop();
    const ShopUpgradeRow& row = Panel().MaxSpeed;
    EXPECT_FALSE(row.button->interactable);
    EXPECT_TRUE(row.maxReachedBadge->activeSelf());
    EXPECT_FALSE(row.availableLaterBadge->activeSelf());
    EXPECT_FALSE(row.highlight->gameObject()->activeSelf());
}

TEST_F(UpgradePanelShopTest, APurchasePaysMovesTheBarsAndComesBackAfterTheFlash) {
    LoadShop(3, 1000);
    // Copied before the purchase, so the expected bar values count from the old stat.
    const float stat = Player::instance->vehicle->MaxSpeed;
    ShopUpgradeRow& row = Panel().MaxSpeed;
    // Puts the next bar one upgrade ahead by hand, as MakeRow leaves it unset. The purchase then
    // moves both bars on by 7.
    row.nextBar->SetValue(stat + 7.0f);
    Panel().ShowEngineInShop();
    ASSERT_TRUE(row.button->interactable);
    // Clears what was recorded so far, so the one transaction counted below belongs to the
    // purchase.
    Orvex::DrainRecorded();

    Panel().HandleEventClickEngineUpgrade(1);
    EXPECT_EQ(GameManager::TotalCoin(), 950);
    EXPECT_EQ(GameManager::EngineUpgrade(), 1);
    EXPECT_EQ(shopCounterAnimations, 1);
    EXPECT_FLOAT_EQ(row.currentBar->value(), stat + 7.0f);
    EXPECT_FLOAT_EQ(row.nextBar->value(), stat + 14.0f);
    EXPECT_FALSE(row.button->interactable);
    EXPECT_TRUE(Panel().UpgradePartical->isPlaying());
    const auto transactions = Records(Orvex::DrainRecorded(), "transaction");
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0]["source"], "engine_Cost");

    // The press left the button disabled; 0.6 seconds is long enough for it to come back with the
    // next price, 90 after the first 50.
    StepSeconds(0.6f);
    EXPECT_TRUE(row.button->interactable);
    EXPECT_EQ(row.priceLabel->text, "90");

    // The next bar stops at the car's ceiling.
    row.nextBar->SetValue(row.topBar->value());
    Panel().HandleEventClickEngineUpgrade(1);
    // The current bar reads stat + 14 although the next bar stood at the ceiling, so its value is
    // not copied from the next bar.
    EXPECT_FLOAT_EQ(row.currentBar->value(), stat + 14.0f);
    EXPECT_FLOAT_EQ(row.nextBar->value(), row.topBar->value());
}

TEST_F(UpgradePanelShopTest, ShortOfCoinsAfterAPressTheButtonOffersAnAdThatMovesBothBars) {
    LoadShop(3, 0);
    ShopUpgradeRow& row = Panel().NitroTime;
    // Without coins and before any upgrade in this scene, the button is merely locked and no ad is
    // offered.
    Panel().ShowNitroInShop();
    EXPECT_FALSE(row.button->interactable);
    EXPECT_TRUE(row.overlay->activeSelf());
    EXPECT_FALSE(Panel().isNitroFuncAds);

    // The ad offer needs an upgrade already made in this scene as well as a button that is still
    // enabled, so both are set by hand before the row is shown again.
    Panel().nitroUpgradeInScene = 1;
    row.button->interactable = true;  // as a purchase leaves it
    Panel().ShowNitroInShop();
    EXPECT_TRUE(Panel().isNitroFuncAds);
    EXPECT_FALSE(row.overlay->activeSelf());
    EXPECT_FALSE(row.face->gameObject()->activeSelf());
    EXPECT_TRUE(row.actionMarks[0]->activeSelf());

    const float stat = Player::instance->vehicle->NitroTime;
    row.nextBar->SetValue(row.topBar->value() + 1.0f);  // the reward moves it whatever it was
    Panel().HandleEventClickNitroUpgrade(1);
    // Answers the ad through the facade that LoadWith created. The reward grants the upgrade and
    // leaves the coins at 0.
    FinishAd();
    EXPECT_EQ(GameManager::NitroUpgrade(), 1);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_FLOAT_EQ(row.currentBar->value(), stat + 0.4f);
    // The next bar was put above the ceiling, yet it lands two steps of 0.4 over the old stat: the
    // reward works it out afresh.
    EXPECT_FLOAT_EQ(row.nextBar->value(), stat + 0.8f);
    EXPECT_TRUE(Panel().UpgradePartical->isPlaying());
    EXPECT_FALSE(Panel().isNitroFuncAds);
}

TEST_F(UpgradePanelShopTest, LockedAndOwnedLooks) {
    LoadShop(3, 1000);
    // Closing comes before opening, so the open look has to undo the locked one and cannot pass on
    // the state MakeRow left.
    Panel().CloseSHOPUpgrade();
    for (Kind kind : {Kind::Engine, Kind::SpeedOfGear, Kind::Nitro}) {
        const ShopUpgradeRow& row = Row(kind);
        EXPECT_TRUE(row.overlay->activeSelf());
        EXPECT_FALSE(row.face->gameObject()->activeSelf());
        EXPECT_FALSE(row.priceLabel->gameObject()->activeSelf());
        EXPECT_FALSE(row.button->interactable);
    }
    Panel().OpenSHOPUpgrade();
    for (Kind kind : {Kind::Engine, Kind::SpeedOfGear, Kind::Nitro}) {
        const ShopUpgradeRow& row = Row(kind);
        EXPECT_FALSE(row.overlay->activeSelf());
        EXPECT_TRUE(row.face->gameObject()->activeSelf());
        EXPECT_TRUE(row.actionMarks[1]->activeSelf());
        EXPECT_TRUE(row.highlight->gameObject()->activeSelf());
    }
}

}  // namespace
