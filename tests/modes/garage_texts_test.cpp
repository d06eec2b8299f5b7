// The garage screens in the player's language: the car shop in both layouts,
// the environments, the chest room, the gift box, the car offers and the top
// bar. Russian is the probe, as for the side modes: none of its lines shares a
// word with English, so a label left in English shows up as a run of Latin
// letters, hidden labels included (they are written as the scene is built).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "garage/new_car_panel.h"
#include "garage/upper_panel.h"
#include "modes_fixture.h"
#include "presentation/localization/garage_lines.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/preferences/player_preferences.h"
#include "race/player.h"
#include "race/race_modes.h"

namespace {

using modes_test::ModesFixture;
namespace lines = garage_lines;

class GarageTextsTest : public ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        Remote(R"({"rate_us_on":false})");
        PlayerPreferences::SetLanguage("Russian");
    }
    void TearDown() override {
        RaceModes::BonusActivation = false;
        RaceModes::OnTheRunActive = false;
        ModesFixture::TearDown();
    }

    static bool HasLatinRun(const std::string& text) {
        int run = 0;
        for (char c : text) {
            run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
            if (run == 2) return true;
        }
        return false;
    }
    // Fails for every label under each path (shown or not) that holds two Latin letters in a row.
    static void ExpectNoEnglish(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            engine::GameObject* root = At(path);
            ASSERT_NE(root, nullptr) << path;
            for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true))
                if (HasLatinRun(t->text))
                    ADD_FAILURE() << t->gameObject()->path() << ": \"" << t->text << "\"";
        }
    }
    static std::string Ru(int line) { return LocalizationManager::Line(line); }
};

TEST_F(GarageTextsTest, EveryGarageScreenIsBuiltInThePlayersLanguage) {
    Load(4);
    Step(2);
    ExpectNoEnglish({"ShopCanvas/Shop", "ShopCanvas/Garage", "Canvas/EnvironmentScreen",
                     "Canvas/PlayArea/EnviromentPopup", "Canvas/PlayArea/EnvironmentEntry",
                     "Canvas/ChestRoom", "Canvas/GiftBoxPopup", "Canvas/NewCarPanel",
                     "Canvas/TryThisCar", "Canvas/SpecialCarPopup", "Canvas/PlayArea/SpecialCar",
                     "Canvas/UpperPanel"});

    // The lines land on the labels they name, not merely on some Russian line.
    struct Case {
        const char* path;
        int line;
    } cases[] = {
        {"ShopCanvas/Shop/RareTab/Caption", lines::kTabs[0]},
        {"ShopCanvas/Shop/UniqueTab/Caption", lines::kTabs[2]},
        {"ShopCanvas/Shop/TopBar/CloseButton", lines::kBack},
        {"ShopCanvas/Garage/ShopButton/RandomBuyButton/Caption", lines::kRandomCar},
        {"ShopCanvas/Garage/EpicRewardButton/Claim", lines::kClaimCar},
        {"Canvas/EnvironmentScreen/Panel/Mode3/Caption/Text", lines::kEnvironmentNames[3]},
        {"Canvas/EnvironmentScreen/Winter/Mode9/Caption/Text", lines::kEnvironmentNames[9]},
        {"Canvas/PlayArea/EnvironmentEntry/EnvironmentButton", lines::kWorlds},
        {"Canvas/PlayArea/EnviromentPopup/Watch", lines::kGetIt},
        {"Canvas/ChestRoom/Room/Title", lines::kOpenTheChests},
        {"Canvas/GiftBoxPopup/Popup/Title", lines::kFreeCoins},
        {"Canvas/TryThisCar/Wrapper/Popup/Text2", lines::kKeepThisCar},
        {"Canvas/PlayArea/SpecialCar/SpecialButton/Text", lines::kSpecialCar},
    };
    for (const Case& c : cases) EXPECT_EQ(TextAt(c.path), Ru(c.line)) << c.path;
    EXPECT_EQ(Ru(lines::kEnvironmentNames[3]), "ЛОС-АНДЖЕЛЕС");
}

TEST_F(GarageTextsTest, TheTopBarNamesTheBonusLevelAndTheChaseInThePlayersLanguage) {
    GameManager::SetBonusLevel(2);
    RaceModes::BonusActivation = true;
    EXPECT_EQ(UpperPanel::Caption(), "БОНУ$-УРОВЕНЬ 2");
    RaceModes::BonusActivation = false;
    RaceModes::OnTheRunActive = true;
    EXPECT_EQ(UpperPanel::Caption(), "В БЕГАХ");

    // The English lines are the game's own captions, unchanged.
    RaceModes::OnTheRunActive = false;
    PlayerPreferences::SetLanguage("English");
    RaceModes::BonusActivation = true;
    EXPECT_EQ(UpperPanel::Caption(), "BONU$ LEVEL 2");
    RaceModes::BonusActivation = false;
    RaceModes::OnTheRunActive = true;
    EXPECT_EQ(UpperPanel::Caption(), "ON THE RUN");
}

TEST_F(GarageTextsTest, TheNewCarClaimIsInThePlayersLanguageButTheCoinClaimKeepsItsOwnWord) {
    struct Case {
        const char* remote;
        std::string claim;  // empty: the Russian line
    } cases[] = {
        {R"({"rate_us_on":false,"trythiscar_popup_on":false})", ""},
        {R"({"rate_us_on":false,"trythiscar_popup_on":false,"adsActive":false})", "CLA\u0130M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote);
        Remote(c.remote);
        Load(5);
        GameManager::SetLevel(6);
        GameManager::SetLevelStatus(1);
        GameManager::SetChestKey(0);
        if (Player::instance) Player::instance->TakeKey = true;
        NewCarPanel::instance->Delay(true);
        StepSeconds(2.0f);
        ASSERT_TRUE(NewCarPanel::instance->panel->activeSelf());
        EXPECT_EQ(NewCarPanel::instance->b_gainText->text,
                  c.claim.empty() ? Ru(lines::kClaim) : c.claim);
        EXPECT_EQ(NewCarPanel::instance->t_newCar->text, Ru(lines::kNewCar));
        EXPECT_EQ(TextAt("Canvas/NewCarPanel/Panel/NoThanks"), Ru(lines::kNoThanks));
    }
}

}  // namespace
