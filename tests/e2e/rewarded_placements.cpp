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

INSTANTIATE_TEST_SUITE_P(EveryBuiltScreen, RewardedPlacement,
                         testing::Combine(testing::Range<size_t>(0, Placements().size()),
                                          testing::Values(Result::Finished, Result::Skipped,
                                                          Result::Failed)),
                         [](const testing::TestParamInfo<RewardedPlacement::ParamType>& info) {
                             return std::string(Placements()[std::get<0>(info.param)].name) + "_" +
                                    Name(std::get<1>(info.param));
                         });

}  // namespace
