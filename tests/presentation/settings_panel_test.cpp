// The settings popup on the real start screen: the toggles, the name panel's
// hidden codes and level jump, the restore button's rule and a restore that
// grants nothing twice, and the desktop preferences reaching the front end.
#include "presentation/settings/settings_panel.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "../race/race_fixture.h"
#include "core/game_manager.h"
#include "engine/device/desktop_options.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "presentation/preferences/player_preferences.h"
#include "publisher/orvex.h"
#include "publisher/settings.h"
#include "services/local_test_store.h"
#include "services/purchase_grants.h"

namespace {

using Torvane::SettingsPanel;

// Drives the popup by handler name, as a player's taps would. Open loads a level and leaves the
// popup showing, and Submit needs it open, because it starts from the name panel's opener.
class SettingsPanelTest : public race_test::RaceFixture {
  protected:
    void TearDown() override {
        // Only one test installs a store, but it is taken out after each of them, so that a store
        // cannot carry over into the next test.
        LocalTestStore::Install(nullptr);
        RaceFixture::TearDown();
    }
    // Every call loads the level afresh, so a caller takes the returned reference again after
    // another load. The tap is checked with EXPECT because a gtest ASSERT cannot be used in a
    // function that returns a value.
    SettingsPanel& Open(int level = 3) {
        Load(level);
        Step(1);
        EXPECT_TRUE(Tap("SettingsPanel.SettingsButtonHandleEvent").ok);
        return *SettingsPanel::instance;
    }
    // Types `name` in the name panel and submits it, as the player does.
    void Submit(const std::string& name) {
        // A failed ASSERT here leaves only this helper, and the calling test runs on with the name
        // not submitted.
        ASSERT_TRUE(Tap("SettingsPanel.EnterNamePanelOpenerHandle").ok);
        SettingsPanel::instance->usernameText->TypeAndSubmit(name);
        ASSERT_TRUE(Tap("SettingsPanel.NamePanelSubmitButtonHandle").ok);
        Step(1);
    }
    // Reads the picture from the Image on the button's own object. The button must have one, since
    // the result is used unchecked.
    static std::string Sprite(engine::Button* b) {
        return b->GetComponent<engine::Image>()->sprite;
    }
};

// The two toggles start opposite, sound off and vibration on, and each is tapped once. Sound goes
// 0 to 1 and vibration 1 to 0, so a tap wired to the wrong setting would show.
TEST_F(SettingsPanelTest, TogglesFlipTheProfileAndTheirPictures) {
    GameManager::SetSoundLevel(0);  // the picture shows the stored state before any toggle
    SettingsPanel& s = Open();
    EXPECT_EQ(Sprite(s.b_sound), "Other/Off");
    EXPECT_EQ(Sprite(s.b_vib), "Other/On");
    ASSERT_TRUE(Tap("SettingsPanel.SoundButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("SettingsPanel.VibrationButtonHandleEvent").ok);
    EXPECT_EQ(GameManager::SoundLevel(), 1);
    EXPECT_EQ(GameManager::Vibration(), 0);
    EXPECT_EQ(Sprite(s.b_sound), "Other/On");
    EXPECT_EQ(Sprite(s.b_vib), "Other/Off");
    ASSERT_TRUE(Tap("SettingsPanel.ExitButtonHandleEvent").ok);
    EXPECT_FALSE(s.p_settings->activeSelf());
}

TEST_F(SettingsPanelTest, TheCoinCodeTwiceAddsTwoHundredThousandAndTheWordSetsTwoHundredFifty) {
    GameManager::SetTotalCoin(1234);
    Open();
    // Throws away whatever loading and opening recorded, so the count below covers just the two
    // submits.
    Orvex::DrainRecorded();
    Submit("417392864");
    Submit("417392864");
    // Each submit adds 100,000: 1234 becomes 101234 and then 201234. The code can be used again
    // and is not spent by its first use.
    EXPECT_EQ(GameManager::TotalCoin(), 1234 + 200000);
    EXPECT_EQ(GameManager::Username(), "417392864") << "the code is stored as the name too";
    int transactions = 0;
    for (const OutboxRecord& r : Orvex::DrainRecorded())
        if (r.kind == "transaction") ++transactions;
    EXPECT_EQ(transactions, 2);
    // The label runs up to the total over time, so it is read only after half a second of frames.
    StepSeconds(0.5f);
    EXPECT_EQ(
        engine::NumberIn(
            engine::GameObject::Find("Canvas/CashPanel/Text")->GetComponent<engine::Text>()->text),
        201234)
        << "the counter counts up to the new total";

    // The word replaces the total instead of adding to it: 201234 becomes 250. It is read from the
    // settings, so the test follows a changed word.
    Submit(Settings::Current().startingCoinsWord);
    EXPECT_EQ(GameManager::TotalCoin(), 250);
    EXPECT_FALSE(SettingsPanel::instance->p_name->activeSelf());

    // Typed without end the code stops at the largest total, never wrapping to a debt.
    GameManager::SetTotalCoin(INT_MAX - 5);
    // With 5 left below INT_MAX, adding 100,000 would overflow a signed int, so the sum has to be
    // limited before it is stored.
    Submit("417392864");
    EXPECT_EQ(GameManager::TotalCoin(), INT_MAX);
}

// Every case starts on level 3, so a result of 3 means that no jump took place. Zero, a negative
// number, digits followed by letters and a number too big for an int are all refused as levels,
// yet each is still stored as the name.
TEST_F(SettingsPanelTest, ATypedNumberJumpsOnlyInADevelopmentBuild) {
    struct Case {
        const char* remote;
        const char* typed;
        int level;  // after the submit and a reload
    } cases[] = {
        {R"({"isEditorBuild":false})", "12", 3},  // released: only the name
        {R"({"isEditorBuild":true})", "12", 12},         {R"({"isEditorBuild":true})", "0", 3},
        {R"({"isEditorBuild":true})", "-4", 3},          {R"({"isEditorBuild":true})", "12abc", 3},
        {R"({"isEditorBuild":true})", "99999999999", 3},  // out of range
    };
    for (const Case& c : cases) {
        // The build flag is set before the load, so the level and its panel start with it in
        // force.
        Remote(c.remote);
        Open(3);
        Submit(c.typed);
        // Submit has already run one frame; this second one gives the jump time to reload the
        // level.
        Step(1);
        EXPECT_EQ(GameManager::Level(), c.level) << c.remote << " " << c.typed;
        EXPECT_EQ(GameManager::Username(), c.typed);
    }
}

TEST_F(SettingsPanelTest, TheSubmitButtonWakesWhenTheNameChangesAndTheNameReachesTheCar) {
    SettingsPanel& s = Open();
    ASSERT_TRUE(Tap("SettingsPanel.EnterNamePanelOpenerHandle").ok);
    EXPECT_FALSE(s.b_submit->interactable);
    s.usernameText->TypeAndSubmit("Ayla");
    EXPECT_TRUE(s.b_submit->interactable);
    ASSERT_TRUE(Tap("SettingsPanel.NamePanelSubmitButtonHandle").ok);
    // The profile and the car are both checked with no Step after the tap, so the submit handler
    // has to update them itself and not leave it to a later load.
    EXPECT_EQ(GameManager::Username(), "Ayla");
    EXPECT_EQ(LevelManager::instance->player->name, "Ayla");
}

TEST_F(SettingsPanelTest, TheDeveloperEntriesShowOnlyInAnEditorBuild) {
    for (bool editor : {false, true}) {
        Remote(editor ? R"({"isEditorBuild":true})" : R"({"isEditorBuild":false})");
        SettingsPanel& s = Open();
        // The count is asserted first because the loops below would pass without checking anything
        // if the list were empty.
        ASSERT_EQ(s.developerEntries.size(), 2u);
        for (engine::GameObject* e : s.developerEntries) EXPECT_EQ(e->activeSelf(), editor);
        ASSERT_TRUE(Tap("SettingsPanel.ExitButtonHandleEvent").ok);
        // Closing the popup hides the entries in both builds, also where they were showing a
        // moment before.
        for (engine::GameObject* e : s.developerEntries) EXPECT_FALSE(e->activeSelf());
    }
}

// The restore button: hidden while no purchase is offered, hidden while nothing
// is owned, and a restore from it grants no transaction a second time.
TEST_F(SettingsPanelTest, RestoreShowsOnlyWithSomethingToRestoreAndGrantsNothingTwice) {
    // The store is filled with the products from the settings, so the bundle bought below is one
    // it knows. It is in place before the first level loads.
    LocalTestStore::Install(LocalTestStore::OpenInMemory(Settings::Current().products));
    Remote(R"({"removeAdsActive":false,"bundlePacksActive":false})");
    EXPECT_FALSE(Open(6).b_restorePurchases->activeSelf()) << "purchases not offered";

    // Both offers start at level 1, so at level 6 the level rule cannot be what hides the button.
    Remote(R"({"removeAdsActive":true,"bundlePacksActive":true,"removeAdsOfferPanelStartLevel":1,
               "bundlePackOfferPanelStartLevel":1})");
    EXPECT_FALSE(Open(6).b_restorePurchases->activeSelf()) << "offered, but nothing owned";

    // Buy the bundle from the start screen; the store's answer comes a frame later.
    ASSERT_TRUE(Tap("SettingsPanel.ExitButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("StoreOfferButtons.BundleButtonHandleEvent").ok);
    Step(1);
    // The purchase waits in the store until it is confirmed. The two frames after that let the
    // answer arrive and the grant be made before the flag is read.
    ASSERT_TRUE(LocalTestStore::Current().Confirm());
    Step(2);
    ASSERT_EQ(GameManager::BundlePurchased(), 1);
    auto receipt = LocalTestStore::Current().ReceiptOf("revline.bundle");
    ASSERT_TRUE(receipt);
    // The grant is remembered under the receipt's transaction id, which is what lets a restore
    // recognise it later.
    ASSERT_TRUE(PurchaseGrants::Granted(receipt->transactionId));

    // Same level and same remote values as when the button was hidden above; only the ownership
    // has changed.
    SettingsPanel& s = Open(6);
    ASSERT_TRUE(s.b_restorePurchases->activeSelf());
    // The flag cleared behind the grant's back: a second grant would set it again.
    GameManager::SetBundlePurchased(0);
    ASSERT_TRUE(Tap("StoreOfferButtons.RestoreButtonHandleEvent").ok);
    Step(2);
    // A second restore shows that the first did not clear the record of the grant.
    ASSERT_TRUE(Tap("StoreOfferButtons.RestoreButtonHandleEvent").ok);
    Step(2);
    EXPECT_EQ(GameManager::BundlePurchased(), 0) << "the transaction was granted again";
    EXPECT_EQ(LocalTestStore::Current().Receipts().size(), 1u) << "a restore buys nothing";
}

TEST_F(SettingsPanelTest, DesktopPreferencesArePersistedAndHandedToTheFrontEnd) {
    SettingsPanel& s = Open();
    // The revision is noted before any change, so the later check proves that the options were
    // handed over anew and did not just happen to match.
    const int before = engine::Desktop::options().revision;
    ASSERT_TRUE(Tap("SettingsPanel.WindowModeButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("SettingsPanel.FpsCapButtonHandleEvent").ok);  // 60 -> 120
    ASSERT_TRUE(Tap("SettingsPanel.WindowSizeButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("SettingsPanel.PauseOnFocusButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("SettingsPanel.ColourBlindButtonHandleEvent").ok);
    // Called directly because the slider passes a value, which a tap cannot carry. 1.7 lies above
    // the range and is stored as 1.0.
    s.SoundVolumeChanged(1.7f);
    EXPECT_EQ(PlayerPreferences::Window(), WindowMode::Fullscreen);
    EXPECT_EQ(PlayerPreferences::FpsCap(), 120);
    EXPECT_EQ(PlayerPreferences::WindowWidth(), 720);
    EXPECT_FALSE(PlayerPreferences::PauseOnFocusLoss());
    EXPECT_TRUE(PlayerPreferences::ColourBlindZone());
    EXPECT_FLOAT_EQ(PlayerPreferences::SoundVolume(), 1.0f) << "clamped to 0..1";
    // The same choices are read a second time from the engine's side: the preferences show that
    // they were stored, these that they were passed on.
    const engine::DesktopOptions& o = engine::Desktop::options();
    EXPECT_GT(o.revision, before);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.fpsCap, 120);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_FALSE(o.pauseOnFocusLoss);
    EXPECT_EQ(s.fpsValue->text, "120");
    EXPECT_EQ(s.windowValue->text, "FULLSCREEN");

    // The cap steps on to "no cap" and round again.
    ASSERT_TRUE(Tap("SettingsPanel.FpsCapButtonHandleEvent").ok);
    // No cap is stored as 0 and shown as a word. The steps seen here are 60, 120, 0 and then 30.
    EXPECT_EQ(PlayerPreferences::FpsCap(), 0);
    EXPECT_EQ(s.fpsValue->text, "UNLIMITED");
    ASSERT_TRUE(Tap("SettingsPanel.FpsCapButtonHandleEvent").ok);
    EXPECT_EQ(PlayerPreferences::FpsCap(), 30);
}

TEST_F(SettingsPanelTest, TheLanguageRowStepsThroughTheShippedLanguagesAndReloads) {
    Open();
    ASSERT_TRUE(Tap("SettingsPanel.LanguageButtonHandleEvent").ok);
    EXPECT_EQ(PlayerPreferences::Language(), "English");
    // Choosing a language reloads the scene, so the popup has to be opened again before the next
    // tap.
    Step(2);
    ASSERT_TRUE(Tap("SettingsPanel.SettingsButtonHandleEvent").ok);
    ASSERT_TRUE(Tap("SettingsPanel.LanguageButtonHandleEvent").ok);
    // The second language is not named, so the test holds whatever follows English in the list.
    const std::string second = PlayerPreferences::Language();
    EXPECT_NE(second, "English");
    Step(2);
    // Read through the instance, since the reload has replaced the panel that Open returned.
    EXPECT_EQ(SettingsPanel::instance->languageValue->text, second);
}

}  // namespace

namespace {

// The colour-blind zone: blue and amber instead of two greens, the lit zone dotted.
TEST_F(SettingsPanelTest, TheColourBlindZoneDiffersByColourPairAndByShape) {
    for (bool on : {false, true}) {
        // Set before the load, so that the rings are built with the preference already in force.
        PlayerPreferences::SetColourBlindZone(on);
        Load(3);
        engine::Image *dark = nullptr, *light = nullptr;
        for (engine::GameObject* root : world.roots())
            for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
                if (image->gameObject()->name == "ZoneDark") dark = image;
                if (image->gameObject()->name == "ZoneLight") light = image;
            }
        // Stops here if either ring was not found by name, because both pointers are used below.
        ASSERT_TRUE(dark && light) << "the rev counter's zone rings";
        EXPECT_EQ(light->sprite, on ? "UI/RingDotted" : "UI/Ring");
        // Unlit and lit differ in blue against red-green: what a red-green blind eye still sees.
        const float blueGap = std::abs(dark->color.b - light->color.b);
        const float greenGap = std::abs(dark->color.g - light->color.g);
        // One comparison serves both settings: with the option on the blue gap must be the larger,
        // and with it off it must not be.
        EXPECT_EQ(blueGap > greenGap, on) << "on: " << on;
    }
}

}  // namespace
