// Every rewarded ad a built screen offers, end to end against the real binary:
// the player reaches the button as they would (races driven by the shift
// command, buttons tapped by handler), the ad is answered finished, skipped or
// failed, and the profile shows what was granted. A finished ad grants once;
// a skipped or failed one grants nothing (the continue offer is declined).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game_process.h"

using Json = nlohmann::json;

namespace {

enum class Result { Finished, Skipped, Failed };

const char* Name(Result r) {
    switch (r) {
        case Result::Finished:
            return "finished";
        case Result::Skipped:
            return "skipped";
        case Result::Failed:
            return "failed";
    }
    return "?";
}

class Game {
  public:
    explicit Game(const std::string& tag) {
        work_ = std::filesystem::temp_directory_path() /
                ("revline-e2e-rewarded-" + std::to_string(getpid()) + "-" + tag);
        // The races are driven for the built-in car, on the built-in tuning:
        // an empty remote document, whatever the shipped one tunes.
        std::filesystem::create_directories(work_.string() + "-remote");
        remote_ = work_.string() + "-remote/remote.json";
        std::ofstream(remote_) << "{}";
        started_ = process_.Start(
            REVLINE_BINARY, {"--profile", work_.string(), "--seed", "1", "--remote", remote_});
        // The offers this sweep is not about stay out of the way.
        Do({{"cmd", "remote"},
            {"values",
             {{"rate_us_on", false},
              {"trythiscar_popup_on", false},
              {"ontherun_open_level_two", false},
              {"Adfree_active", false},
              {"ad_interval", 100000}}}});
    }
    ~Game() {
        process_.Finish();
        std::filesystem::remove_all(work_);
        std::filesystem::remove_all(work_.string() + "-remote");
    }
    bool started() const { return started_; }

    Json Do(const Json& command, bool expectOk = true) {
        const std::string line = process_.Send(command.dump());
        Json answer = Json::parse(line.empty() ? "{}" : line);
        if (expectOk) {
            EXPECT_TRUE(answer.value("ok", false)) << command.dump() << " -> " << line;
        }
        return answer;
    }
    Json Profile(const std::string& key) { return Do({{"cmd", "profile"}, {"key", key}})["value"]; }
    int ProfileInt(const std::string& key) {
        const Json v = Profile(key);
        return v.is_number() ? v.get<int>() : 0;
    }
    void SetInt(const std::string& key, int value) {
        Do({{"cmd", "setProfile"}, {"key", key}, {"type", "int"}, {"value", value}});
    }
    void SetFloat(const std::string& key, double value) {
        Do({{"cmd", "setProfile"}, {"key", key}, {"type", "float"}, {"value", value}});
    }
    void Remote(const Json& values) { Do({{"cmd", "remote"}, {"values", values}}); }
    void Restart() {
        Do({{"cmd", "restart"}});
        Step(3);
    }
    void Step(int frames) { Do({{"cmd", "step"}, {"frames", frames}}); }
    void Tap(const std::string& handler, int arg = -1) {
        Json tap = {{"cmd", "tap"}, {"handler", handler}};
        if (arg >= 0) tap["arg"] = arg;
        Do(tap);
    }
    Json Ui(const std::string& path) { return Do({{"cmd", "ui"}, {"path", path}}); }
    bool Visible(const std::string& path) { return Ui(path).value("visible", false); }
    // Steps until the element shows; false after `frames` frames.
    bool WaitVisible(const std::string& path, int frames = 1200) {
        for (int f = 0; f < frames; f += 6) {
            if (Visible(path)) return true;
            Step(6);
        }
        return Visible(path);
    }
    std::string State() { return Do({{"cmd", "state"}}).value("gameState", ""); }

    // Starts the race of the level on screen and drives it: each gear up to
    // `topGear` is taken as the needle passes 85 %. Returns the state it
    // ended in.
    std::string Race(int topGear) {
        Tap("PlayArea.LevelStarter");
        Do({{"cmd", "waitFor"}, {"state", "Normal"}, {"timeout", 8}});
        for (int f = 0; f < 60 * 120; f += 6) {
            const Json s = Do({{"cmd", "state"}});
            if (s.value("gameState", "") != "Normal") return s.value("gameState", "");
            const Json& player = s["player"];
            if (player.is_object()) {
                const int gear = player.value("gear", 0);
                if (gear < topGear && (gear == 0 || player.value("devir", 0.0) > 0.85))
                    Do({{"cmd", "shift"}, {"gear", gear + 1}});
            }
            Step(6);
        }
        return State();
    }

    // Answers the rewarded ad on screen, then checks that none is left to answer.
    void AnswerAd(Result result) {
        Step(1);
        Do({{"cmd", "ad"}, {"result", Name(result)}});
        Step(2);
        EXPECT_FALSE(Do({{"cmd", "ad"}, {"result", "finished"}}, false).value("ok", true))
            << "a second ad was on screen after one was answered";
    }

  private:
    e2e::GameProcess process_;
    std::filesystem::path work_;
    std::string remote_;
    bool started_ = false;
};

struct Placement {
    const char* name;
    // Brings the game to the button, taps it (the ad goes on screen), answers
    // the ad with the result, and checks what the profile and screen show.
    std::function<void(Game&, Result)> play;
    // The test's name where the placement's has letters a test name cannot (the dotted İ).
    const char* testName = nullptr;
};

// Wins level 3 in top gear; the victory screen offers the triple.
void ClaimTriple(Game& g, Result r) {
    g.SetInt("level", 3);
    g.Restart();
    ASSERT_EQ(g.Race(99), "Victory");
    ASSERT_TRUE(g.WaitVisible("Canvas/CompletePanel/TripleButton"));
    const int reward =
        std::stoi(g.Ui("Canvas/CompletePanel/RewardDisplay/Amount")["text"].get<std::string>());
    const int before = g.ProfileInt("totalCoin");
    ASSERT_GT(reward, 0);
    g.Tap("CompletePanel.LevelPassVictoryHandleEvent", 1);
    g.AnswerAd(r);
    g.Step(120);
    EXPECT_EQ(g.ProfileInt("totalCoin"), before + (r == Result::Finished ? 2 * reward : 0));
}

// Level 6 lost in second gear: the failure screen offers the speed-up retry
// and the skip (a fresh profile's fail count already reaches the skip).
void LoseLevelSix(Game& g) {
    g.SetInt("level", 6);
    g.Restart();
    ASSERT_EQ(g.Race(2), "Failed");
    ASSERT_TRUE(g.WaitVisible("Canvas/CompletePanel/RetryButtons/SpeedUpRetry"));
}

void SpeedUpRetry(Game& g, Result r) {
    LoseLevelSix(g);
    if (testing::Test::HasFatalFailure()) return;
    g.Tap("CompletePanel.LevelPassFailHandleEvent", 1);
    g.AnswerAd(r);
    g.Step(30);
    EXPECT_EQ(g.ProfileInt("tryAgainBoost"), r == Result::Finished ? 1 : 0);
    EXPECT_EQ(g.ProfileInt("level"), 6);
}

void SkipLevel(Game& g, Result r) {
    LoseLevelSix(g);
    if (testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(g.Visible("Canvas/CompletePanel/SkipButton"));
    g.Tap("CompletePanel.Skiplevel");
    g.AnswerAd(r);
    g.Step(30);
    EXPECT_EQ(g.ProfileInt("level"), r == Result::Finished ? 7 : 6);
}

// Level 6 held in first gear: the engine blows and the panel offers to go on.
void ContinueRace(Game& g, Result r) {
    g.SetInt("level", 6);
    g.Restart();
    g.Race(1);
    ASSERT_TRUE(g.WaitVisible("Canvas/ExplodePanel/ContinueButton"));
    g.Tap("ExplodePanel.ExplodePanelContinueHandleEvent");
    g.AnswerAd(r);
    g.Step(120);
    if (r == Result::Finished) {
        // The race goes on from where the car stood.
        EXPECT_EQ(g.State(), "Normal");
        EXPECT_FALSE(g.Visible("Canvas/PlayArea/StartButton"));
    } else {
        // Declined: the level starts again from its start screen.
        EXPECT_TRUE(g.Visible("Canvas/PlayArea/StartButton"));
    }
    EXPECT_FALSE(g.Visible("Canvas/ExplodePanel/ContinueButton"));
}

void NitroRefill(Game& g, Result r) {
    g.SetInt("level", 4);
    g.SetFloat("nitroPercentage0", 0);
    g.Restart();
    ASSERT_TRUE(g.WaitVisible("Canvas/PlayArea/NitroAds/WatchAdButton", 12));
    g.Tap("GameplayNitroPanel.NitroFillerHandleEvent");
    g.AnswerAd(r);
    const std::string text = g.Ui("Canvas/PlayArea/NitroAds/Text")["text"].get<std::string>();
    if (r == Result::Finished) {
        EXPECT_EQ(text, "FULL!");
        EXPECT_GE(g.Profile("nitroPercentage0").get<double>(), 1.0);
    } else {
        EXPECT_NE(text, "FULL!");
        EXPECT_LT(g.Profile("nitroPercentage0").get<double>(), 1.0);
    }
}

void AdFreeCount(Game& g, Result r) {
    g.Remote({{"Adfree_active", true}, {"Adfree_time", 5}});
    g.SetInt("level", 2);
    g.Restart();
    g.Tap("NoAdsZone.TapAdFreeZoneButton");
    ASSERT_TRUE(g.Visible("Canvas/AdFreePopup/Title"));
    const int before = g.ProfileInt("AD_");
    g.Tap("NoAdsZone.WatchRewarded");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("AD_"), before + (r == Result::Finished ? 1 : 0));
}

// A locked tile of the environment screen: London, from its tile.
void EnvironmentTile(Game& g, Result r) {
    g.Remote({{"enviroment_popup_on", false}});
    g.SetInt("level", 4);
    g.Restart();
    g.Tap("ModeControl.TabButton");
    g.Step(2);
    ASSERT_TRUE(g.Visible("Canvas/EnvironmentScreen/Panel/Mode2/Lock"));
    g.Tap("ModeItem.SelectedMode", 2);
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("skyboxLocked_2"), r == Result::Finished ? 1 : 0);
    EXPECT_EQ(g.ProfileInt("selectedCountryIndex"), r == Result::Finished ? 2 : 0);
    EXPECT_EQ(g.Visible("Canvas/EnvironmentScreen/Panel/Mode2/Lock"), r != Result::Finished);
}

// The environment popup of level 3 offers the highest locked environment (8 with
// the winter event off).
void EnvironmentPopupOffer(Game& g, Result r) {
    g.SetInt("level", 3);
    g.Restart();
    ASSERT_TRUE(g.WaitVisible("Canvas/PlayArea/EnviromentPopup/Watch", 12));
    g.Tap("EnviromentPopup.WatchRewarded");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("skyboxLocked_8"), r == Result::Finished ? 1 : 0);
    // Claimed, the popup closes; otherwise it stays open on its preview until declined.
    EXPECT_EQ(g.Visible("Canvas/PlayArea/EnviromentPopup"), r != Result::Finished);
}

// A race won with a key picked up banks the third key and opens the chest
// room; its three free keys spent, the open-all button asks for the ad.
void ChestKeys(Game& g, Result r) {
    g.Remote({{"chest_on", true}, {"chest_key_frequency", 1}});
    g.SetInt("chestKey", 2);
    g.SetInt("level", 3);
    g.Restart();
    ASSERT_EQ(g.Race(99), "Victory");
    ASSERT_TRUE(g.WaitVisible("Canvas/ChestRoom/Room"));
    EXPECT_EQ(g.ProfileInt("chestKey"), 3);
    for (int i = 1; i <= 3; ++i)
        g.Do({{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest" + std::to_string(i)}});
    ASSERT_TRUE(g.WaitVisible("Canvas/ChestRoom/Room/OpenAllRw/OpenAll"));
    g.Tap("KeyPanelController.WatchForChest");
    g.AnswerAd(r);
    const bool granted = r == Result::Finished;
    EXPECT_EQ(g.ProfileInt("openAllChest"), granted ? 1 : 0);
    EXPECT_EQ(g.Visible("Canvas/ChestRoom/Room/KeyBase"), granted);
    // A granted key opens a fourth chest; without one the press does nothing.
    g.Do({{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest4"}});
    EXPECT_EQ(g.ProfileInt("chestPrizeKey"), granted ? 2 : 3);
}

// The gift box on the start screen; the popup's collect pays what it shows.
void GiftBoxMoney(Game& g, Result r) {
    g.SetInt("level", 2);
    g.Restart();
    const int before = g.ProfileInt("totalCoin");
    g.Tap("GiftBox.WatchAdHandleEvent");
    g.AnswerAd(r);
    if (r != Result::Finished) {
        EXPECT_FALSE(g.Visible("Canvas/GiftBoxPopup/Popup"));
        EXPECT_TRUE(g.Visible("Canvas/PlayArea/GiftBox"));
        EXPECT_EQ(g.ProfileInt("totalCoin"), before);
        return;
    }
    ASSERT_TRUE(g.Visible("Canvas/GiftBoxPopup/Popup"));
    const std::string shown =
        g.Ui("Canvas/GiftBoxPopup/Popup/Amount/Text")["text"].get<std::string>();
    ASSERT_EQ(shown.front(), '+');
    const int amount = std::stoi(shown.substr(1));
    EXPECT_GE(amount, 80);
    EXPECT_LE(amount, 149);
    g.Tap("GiftBox.PopUp");
    EXPECT_EQ(g.ProfileInt("totalCoin"), before + amount);
    EXPECT_TRUE(g.Visible("Canvas/PlayArea/GiftBox"));
}

// An upgrade tile offers its ad once a purchase in this scene leaves too few
// coins for the next level: buy once with exactly the price, then tap again.
// `arg` is the handler's argument where its button passes one (-1: none).
// The tiles show from level 2 on; the new panel's nitro tile from level 3.
Placement Upgrade(const char* name, const char* tile, const char* handler, int arg, const char* key,
                  Json layout, int level = 2) {
    return {name, [=](Game& g, Result r) {
                g.Remote(layout);
                g.SetInt("level", level);
                g.Restart();
                const std::string cost =
                    std::string("Canvas/PlayArea/UpgradePanel/") + tile + "/Cost/Text";
                ASSERT_TRUE(g.Visible(std::string("Canvas/PlayArea/UpgradePanel/") + tile)) << tile;
                g.SetInt("totalCoin", std::stoi(g.Ui(cost)["text"].get<std::string>()));
                g.Restart();
                g.Tap(handler, arg);
                g.Step(90);
                ASSERT_EQ(g.ProfileInt(key), 1);
                ASSERT_EQ(g.ProfileInt("totalCoin"), 0);
                ASSERT_EQ(g.Ui(cost)["text"], "FREE");
                g.Tap(handler, arg);
                g.AnswerAd(r);
                EXPECT_EQ(g.ProfileInt(key), r == Result::Finished ? 2 : 1);
                EXPECT_EQ(g.ProfileInt("totalCoin"), 0);
            }};
}

// The offers this sweep keeps out of the way, with `more` on top.
Json Quiet(Json more) {
    Json values = {{"rate_us_on", false},
                   {"trythiscar_popup_on", false},
                   {"ontherun_open_level_two", false},
                   {"Adfree_active", false},
                   {"ad_interval", 100000}};
    values.update(more);
    return values;
}

// The boss of level 5, tuned down to be quick, is won; the panel offers epic car 6.
void ClaimBossCar(Game& g, Result r) {
    g.Remote(Quiet({{"coefficientOfEnemyPower", "100|100|100|100|40"}}));
    g.SetInt("level", 5);
    g.Restart();
    ASSERT_EQ(g.Race(99), "Victory");
    ASSERT_TRUE(g.WaitVisible("Canvas/NewCarPanel/Panel/ClaimButton"));
    g.Tap("NewCarPanel.NewCarClaimHandleEvent");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("carLocked_6"), r == Result::Finished ? 1 : 0);
    // Unclaimed, the offer stays up and can still be declined.
    EXPECT_EQ(g.Visible("Canvas/NewCarPanel/Panel/ClaimButton"), r != Result::Finished);
}

// Level 4's try offer, one ad: the trial car is driven once it is watched.
void TryTheCar(Game& g, Result r) {
    g.Remote(Quiet({{"trythiscar_popup_on", true}}));
    g.SetInt("level", 4);
    g.Restart();
    ASSERT_TRUE(g.WaitVisible("Canvas/TryThisCar/Wrapper/Popup/ClaimRwType/OneAd", 12));
    const int trial = g.ProfileInt("selectedcar");
    ASSERT_GE(trial, 27);
    g.Tap("TryThisCar.WatchRWOpenCar");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("selectedCarIndex"), r == Result::Finished ? trial : 0);
    EXPECT_EQ(g.ProfileInt("carLocked_" + std::to_string(trial)), 0) << "a trial, not a gift";
}

// Level 5's keep offer for car 28, tried before.
void KeepTheCar(Game& g, Result r) {
    g.Remote(Quiet({{"trythiscar_popup_on", true}}));
    g.SetInt("level", 5);
    g.SetInt("trythiscar", 1);
    g.SetInt("selectedcar", 28);
    g.Restart();
    ASSERT_TRUE(g.WaitVisible("Canvas/TryThisCar/Wrapper/Popup/TakeCar", 12));
    g.Tap("TryThisCar.WatchRWSetCar");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("carLocked_28"), r == Result::Finished ? 1 : 0);
    EXPECT_EQ(g.ProfileInt("trythiscar"), r == Result::Finished ? 2 : 1);
}

// The special event's button on the start screen, and car 33 for an ad.
void ClaimSpecialCar(Game& g, Result r) {
    g.Remote(Quiet({{"enviroment_active", false}, {"special_event_on", true}}));
    g.SetInt("level", 3);
    g.Restart();
    ASSERT_TRUE(g.WaitVisible("Canvas/PlayArea/SpecialCar/SpecialButton", 12));
    g.Tap("SpecialNewCar.SpecialCarActivator");
    g.Tap("SpecialNewCar.NewCarClaimHandleEvent");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("carLocked_33"), r == Result::Finished ? 1 : 0);
}

// The car shop, opened from the start screen of `level` in its classic layout.
void OpenShop(Game& g, int level) {
    g.SetInt("level", level);
    g.Restart();
    g.Tap("PlayArea.ShopButtonHandleEvent");
    g.Step(3);
    ASSERT_TRUE(g.Visible("ShopCanvas/Shop/TopBar/WatchAdsButton"));
}

void ShopMoney(Game& g, Result r) {
    OpenShop(g, 2);
    if (testing::Test::HasFatalFailure()) return;
    const int before = g.ProfileInt("totalCoin");
    g.Tap("ShopHUD.WatchAdHandleEvent");
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("totalCoin"), before + (r == Result::Finished ? 100 : 0));
}

// Level 6 makes epic car 6 claimable; a tap on its tile asks for the ad.
void EpicClaim(Game& g, Result r) {
    OpenShop(g, 6);
    if (testing::Test::HasFatalFailure()) return;
    g.Tap("ShopHUD.SelectCategory", 1);
    g.Tap("ShopItem.SelectTheItem", 6);
    g.AnswerAd(r);
    EXPECT_EQ(g.ProfileInt("carLocked_6"), r == Result::Finished ? 1 : 0);
    EXPECT_EQ(g.ProfileInt("selectedCarIndex"), r == Result::Finished ? 6 : 0);
}

// One ad of the three a unique car takes; the shop comes back on the unique page.
Placement Unique(const char* name, int car, const char* counter) {
    return {name, [=](Game& g, Result r) {
                OpenShop(g, 2);
                if (testing::Test::HasFatalFailure()) return;
                g.Tap("ShopHUD.SelectCategory", 2);
                // Car 29's tile in the classic shop is the car-29 tile (UnicControl),
                // whose button is added on its first frame.
                g.Step(1);
                if (car == 29)
                    g.Tap("UnicControl.watchUnic");
                else
                    g.Tap("ShopItem.SelectTheItem", car);
                g.AnswerAd(r);
                g.Step(3);
                EXPECT_EQ(g.ProfileInt(counter), r == Result::Finished ? 1 : 0);
                EXPECT_EQ(g.ProfileInt("carLocked_" + std::to_string(car)), 0);
                if (r == Result::Finished)
                    EXPECT_TRUE(g.Visible("ShopCanvas/Shop/Pages/UniquePage"));
            }};
}

const Json kClassic = {{"gasBreakSystemActive", false}, {"new_upgrade_panel", false}};
const Json kPedals = {{"gasBreakSystemActive", true}, {"new_upgrade_panel", false}};
const Json kNewPanel = {{"gasBreakSystemActive", false}, {"new_upgrade_panel", true}};

const std::vector<Placement>& Placements() {
    static const std::vector<Placement> all = {
        {"CLAIMX3", ClaimTriple},
        {"SPEED_UP_AGAIN", SpeedUpRetry},
        {"SKIP_LEVEL", SkipLevel},
        {"CONTINUE", ContinueRace},
        {"NITRO", NitroRefill},
        {"AD_FREE", AdFreeCount},
        {"GET_ENVIRONMENT", EnvironmentTile},
        {"GET_ENVIRONMENT_POPUP", EnvironmentPopupOffer},
        {"GET_CAR", ClaimBossCar},
        {"TRY_TH\u0130S_CAR", TryTheCar, "TRY_THIS_CAR"},
        {"SET_TH\u0130S_CAR", KeepTheCar, "SET_THIS_CAR"},
        {"GET_SPECIAL_CAR", ClaimSpecialCar},
        {"CHEST", ChestKeys},
        {"GIFTBOX_MONEY", GiftBoxMoney},
        Upgrade("UPGRADE_ENGINE", "EngineUpgrade", "UpgradePanel.HandleEventClickEngineUpgrade", 0,
                "engineUpgrade0", kClassic),
        Upgrade("UPGRADE_TRANMISSION", "TransmissionUpgrade",
                "UpgradePanel.HandleEventClickTransmissionUpgrade", -1, "transmissionUpgrade0",
                kClassic),
        Upgrade("UPGRADE_COOLER", "CoolerUpgrade", "UpgradePanel.HandleEventClickCoolerUpgrade", -1,
                "coolerUpgrade", kClassic),
        Upgrade("UPGRADE_BRAKE", "BrakeUpgrade", "UpgradePanel.HandleEventClickBrakeUpgrade", -1,
                "brakeUpgrade", kPedals),
        Upgrade("UPGRADE_ACCELERATION", "AccelerationUpgrade",
                "UpgradePanel.HandleEventClickAccelerationUpgrade", -1, "accelerationUpgrade",
                kPedals),
        Upgrade("UPGRADE_SPEEDOFGEAR", "SpeedOfGearUpgrade",
                "UpgradePanel.HandleEventClickSpeedOfGearUpgrade", 0, "speedOfGearUpgrade0",
                kNewPanel),
        Upgrade("UPGRADE_NITRO", "NitroUpgrade", "UpgradePanel.HandleEventClickNitroUpgrade", 0,
                "nitroUpgrade0", kNewPanel, 3),
        {"SHOP_MONEY", ShopMoney},
        {"GET_CAR_ON_SHOP", EpicClaim},
        Unique("GET_UNIQCAR", 29, "uniq1"),
        Unique("GET_UNIQCAR2", 27, "uniq2"),
        Unique("GET_UNIQCAR3", 28, "uniq3"),
        Unique("GET_UNIQCAR4", 15, "uniq4"),
        Unique("GET_UNIQCAR5", 16, "uniq5"),
        Unique("GET_UNIQCAR6", 17, "uniq6"),
        Unique("GET_UNIQCAR7", 30, "uniq7"),
        Unique("GET_UNIQCAR8", 31, "uniq8"),
        Unique("GET_UNIQCAR9", 32, "uniq9"),
    };
    return all;
}

class RewardedPlacement : public testing::TestWithParam<std::tuple<size_t, Result>> {};

TEST_P(RewardedPlacement, GrantsOnceWhenFinishedAndNothingOtherwise) {
    const auto [index, result] = GetParam();
    const Placement& p = Placements()[index];
    Game game(std::string(p.name) + "-" + Name(result));
    ASSERT_TRUE(game.started());
    p.play(game, result);
    // The analytics record the placement's outcome under its own name.
    const Json events = game.Do({{"cmd", "events"}})["events"];
    const std::string expected = std::string("rw_") + p.name + "_" +
                                 (result == Result::Finished ? "completed" : Name(result));
    bool seen = false;
    for (const Json& e : events) seen = seen || e.value("name", "") == expected;
    EXPECT_TRUE(seen) << "no " << expected << " event";
}

// Three keys banked over three wins open the chest room; the free keys and two
// watched batches open all nine chests, so the car is found; leaving clears
// every key counter, and the next level is raced in the car won.
TEST(ChestRoomJourney, ThreeWinsWithKeysOpenTheRoomAndTheCarWonDrivesTheNextRace) {
    Game g("chest-journey");
    ASSERT_TRUE(g.started());
    g.Remote({{"chest_on", true}, {"chest_key_frequency", 1}});
    for (int win = 1; win <= 3; ++win) {
        SCOPED_TRACE(win);
        g.SetInt("level", 3);
        g.Restart();
        ASSERT_EQ(g.Race(99), "Victory");
        ASSERT_TRUE(g.WaitVisible("Canvas/CompletePanel/NextButton"));
        EXPECT_EQ(g.ProfileInt("chestKey"), win);
        EXPECT_GE(g.ProfileInt("Key"), win);  // every pickup counts, some roads carry two keys
        EXPECT_EQ(g.Visible("Canvas/ChestRoom/Room"), win == 3);
    }
    const auto chest = [&](int i) {
        g.Do({{"cmd", "tap"}, {"path", "Canvas/ChestRoom/Room/Chests/Chest" + std::to_string(i)}});
    };
    for (int i = 1; i <= 3; ++i) chest(i);
    for (int batch = 0; batch < 2; ++batch) {
        ASSERT_TRUE(g.WaitVisible("Canvas/ChestRoom/Room/OpenAllRw/OpenAll"));
        g.Tap("KeyPanelController.WatchForChest");
        g.AnswerAd(Result::Finished);
        for (int i = 4 + 3 * batch; i < 7 + 3 * batch; ++i) chest(i);
    }
    ASSERT_TRUE(g.WaitVisible("Canvas/ChestRoom/Room/OpenAllRw/Continue"));
    const int car = g.ProfileInt("selectedCarIndex");
    EXPECT_TRUE(car <= 5 || car == 15) << car;
    EXPECT_EQ(g.ProfileInt("carLocked_" + std::to_string(car)), 1);
    g.Tap("KeyPanelController.Continue");
    for (const char* key : {"chestKey", "chestKeyinUI", "chestPrizeKey", "openAllChest"})
        EXPECT_TRUE(g.Profile(key).is_null()) << key;
    EXPECT_EQ(g.ProfileInt("Key"), 0);
    EXPECT_FALSE(g.Visible("Canvas/ChestRoom/Room"));
    // The victory screen's next: level 4, in the car won.
    g.Tap("CompletePanel.LevelPassVictoryHandleEvent", 0);
    ASSERT_TRUE(g.WaitVisible("Canvas/PlayArea/StartButton"));
    EXPECT_EQ(g.Do({{"cmd", "state"}}).value("level", 0), 4);
    EXPECT_EQ(g.ProfileInt("selectedCarIndex"), car);
    const std::string end = g.Race(99);
    EXPECT_TRUE(end == "Victory" || end == "Failed") << end;
}

INSTANTIATE_TEST_SUITE_P(EveryBuiltScreen, RewardedPlacement,
                         testing::Combine(testing::Range<size_t>(0, Placements().size()),
                                          testing::Values(Result::Finished, Result::Skipped,
                                                          Result::Failed)),
                         [](const testing::TestParamInfo<RewardedPlacement::ParamType>& info) {
                             const Placement& p = Placements()[std::get<0>(info.param)];
                             return std::string(p.testName ? p.testName : p.name) + "_" +
                                    Name(std::get<1>(info.param));
                         });

}  // namespace
