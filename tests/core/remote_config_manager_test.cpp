/*
 * Checks how RemoteConfigManager fills its fields from the remote document and how its reader
 * methods turn text fields into numbers, vectors and dates. A test loads a JSON document into the
 * RemoteConfig singleton, builds a table through a world build scope and compares the fields with
 * the defaults or the sent values. Log captures confirm that a refused value is reported the
 * expected number of times. The last tests follow staged overrides across scene loads and the
 * values that GameStartValuesInOrvex writes at the start of a game.
 */
#include "core/remote_config_manager.h"

#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "core/game_start_values_in_orvex.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"
#include "publisher/remote_config.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class RemoteConfigManagerTest : public ::testing::Test {
  protected:
    // RemoteConfig is a process-wide singleton, so a document left loaded by one test would change
    // the defaults seen by the next.
    void SetUp() override { RemoteConfig::GetInstance().Reset(); }
    void TearDown() override { RemoteConfig::GetInstance().Reset(); }
    // The table as a scene builds it: fields set before it wakes.
    RemoteConfigManager* Table(bool orvexActive) {
        // The scope ends when the function returns, after isOrvexActive has been set. Callers
        // therefore get a table that has already read its values with the right switch.
        engine::World::BuildScope build(world);
        auto* t =
            engine::GameObject::Create("RemoteConfigManager")->AddComponent<RemoteConfigManager>();
        t->isOrvexActive = orvexActive;
        return t;
    }
    void Remote(const char* json) {
        ASSERT_TRUE(RemoteConfig::GetInstance().LoadDocument(json, "test"));
    }
    engine::World world;
};

TEST_F(RemoteConfigManagerTest, ThreeFlagsFollowWhetherRemoteReadingIsOn) {
    auto* off = Table(false);
    EXPECT_FALSE(off->firstgearauto);
    EXPECT_FALSE(off->dynamicrewarded);
    EXPECT_FALSE(off->enemyNearActive);
    auto* on = Table(true);
    EXPECT_TRUE(on->firstgearauto);
    EXPECT_TRUE(on->dynamicrewarded);
    EXPECT_TRUE(on->enemyNearActive);
    EXPECT_EQ(RemoteConfigManager::instance, on);
    // A value that is sent wins over the switch: remote reading is on, yet firstgearauto becomes
    // false.
    Remote(R"({"first_gear_auto": false})");
    EXPECT_FALSE(Table(true)->firstgearauto);
}

TEST_F(RemoteConfigManagerTest, RemoteValuesReplaceDefaultsKeyByKey) {
    Remote(
        R"({"ad_level_interval": 4, "nitroMultiplier": 2.5, "gear_Text": "VITES", "adsActive": false,
               "ad_interval": "soon", "bossLevelDensity": 6})");
    // The capture has to be open before the table is built, because the warning is raised while
    // the values are read.
    LogCapture log;
    auto* t = Table(true);
    EXPECT_EQ(t->ad_level_interval, 4);
    EXPECT_EQ(t->interstitial_start_level, 4);  // the same key feeds both
    EXPECT_FLOAT_EQ(t->nitroMultiplier, 2.5f);
    EXPECT_EQ(t->gearText, "VITES");
    EXPECT_FALSE(t->adsActive);
    EXPECT_EQ(t->bossLevelDensity, 6);
    EXPECT_EQ(t->ad_interval, 30);  // wrong type: the default stands, named once
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'ad_interval' = \"soon\""));
    // The count shows that the five accepted keys raised no warning of their own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Untouched keys keep their defaults.
    EXPECT_EQ(t->baseOfGearBoxCost, 550);
    EXPECT_FLOAT_EQ(t->kMHcoefficient, 3.6f);
    EXPECT_EQ(t->santaEventStartDate, "2021-02-27 19:00:00");
    // Reading off: the remote values are not consulted.
    EXPECT_EQ(Table(false)->ad_level_interval, 0);
}

// A time scale of 0 or -1 once made a race that never ends; 1e300 a float infinity.
TEST_F(RemoteConfigManagerTest, AValueOutsideItsRangeKeepsTheDefaultWithOneWarning) {
    const struct Case {
        const char* doc;
        float timeScale, kmh;
        int warnings;
    } cases[] = {
        {R"({"time_scale": 2, "kmh_coefficient": 3})", 2.0f, 3.0f, 0},
        {R"({"time_scale": 0, "kmh_coefficient": -1000000})", 1.0f, 3.6f, 2},
        {R"({"time_scale": -1})", 1.0f, 3.6f, 1},
        {R"({"time_scale": 1e300})", 1.0f, 3.6f, 1},
        {R"({"time_scale": "nan"})", 1.0f, 3.6f, 1},
    };
    for (const Case& c : cases) {
        // Without the reset a value from the previous case could answer for a key that this case
        // does not send.
        RemoteConfig::GetInstance().Reset();
        Remote(c.doc);
        LogCapture log;
        auto* t = Table(true);
        EXPECT_FLOAT_EQ(t->time_scale, c.timeScale) << c.doc;
        EXPECT_FLOAT_EQ(t->kMHcoefficient, c.kmh) << c.doc;
        // Warnings are counted per key: the second document has two values out of range and gives
        // two, the others with a bad time_scale give one.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << c.doc;
    }
}

TEST_F(RemoteConfigManagerTest, ListReadersApplyTheirFallbacks) {
    auto* t = Table(false);
    // Levels count from 1 and entries are percentages, so level 11 reads the eleventh entry and
    // gives 5.5. A level beyond the list gets the neutral 1.0.
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(1), 1.0f);
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(11), 5.5f);
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(41), 3.0f);
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(45), 1.0f);  // beyond the 41 entries
    EXPECT_FLOAT_EQ(t->EventEnemyPowerCoefficient(2), 0.8f);
    EXPECT_FLOAT_EQ(t->EventEnemyPowerCoefficient(13), 1.0f);
    EXPECT_EQ(t->EnemyCountInLevel(1), 0);
    EXPECT_EQ(t->EnemyCountInLevel(6), 3);
    // For enemy counts a level beyond the list means 3, not 0.
    EXPECT_EQ(t->EnemyCountInLevel(100), 3);
    EXPECT_EQ(t->CustomizationExcluded(2), 1);
    EXPECT_EQ(t->CustomizationExcluded(3), 0);
    // An index past the end of the exclusion list counts as not excluded.
    EXPECT_EQ(t->CustomizationExcluded(500), 0);
    EXPECT_EQ(t->ChallengeTotalTime(3), 25);
    EXPECT_EQ(t->ChallengeEnemyPower(1), 3);

    // Five entries, of which the second is no number, the third is above the limit and the fourth
    // is empty. The empty one still takes a place, so level 5 reads 2.
    t->enemyCountInLevel = "1|x|7||2";
    EXPECT_EQ(t->EnemyCountInLevel(1), 1);
    EXPECT_EQ(t->EnemyCountInLevel(2), 3);  // not an integer
    EXPECT_EQ(t->EnemyCountInLevel(3), 3);  // 4 or more is cut to 3
    EXPECT_EQ(t->EnemyCountInLevel(4), 3);  // empty entry
    EXPECT_EQ(t->EnemyCountInLevel(5), 2);

    LogCapture log;
    t->coefficientOfEnemyPower = "100|abc|150";
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(2), 1.0f);  // the neutral value, named in one warning
    // Asked again on purpose: the fallback is the same, but the bad entry must not be logged a
    // second time, as the count below confirms.
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(2), 1.0f);
    // 150 divided by 100. A bad entry does not spoil its neighbours.
    EXPECT_FLOAT_EQ(t->EnemyPowerCoefficient(3), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "coefficientOfEnemyPower entry 2"));
}

TEST_F(RemoteConfigManagerTest, CameraOffsetParsesThreeNumbersOrFallsBack) {
    struct Case {
        const char* text;
        bool wheels;
        engine::Vector3 expected;
    };
    // The text must hold exactly three finite numbers, or the whole vector is replaced; parts that
    // did parse are not kept. The wheels flag picks the replacement: (3.5, 3, -7) without it and
    // (5.22, 2.4, -2.3) with it.
    const Case cases[] = {
        {"3.5,3,-7", false, {3.5f, 3, -7}},
        {"1,2.25,-3", false, {1, 2.25f, -3}},
        {"1,2", false, {3.5f, 3, -7}},
        {"1,2", true, {5.22f, 2.4f, -2.3f}},
        {"1,2,3,4", false, {3.5f, 3, -7}},
        {"1,two,3", false, {3.5f, 3, -7}},  // a part that is no number
        {"", false, {3.5f, 3, -7}},
        // Numbers a float cannot hold, and not-a-number.
        {"1e99,0,0", false, {3.5f, 3, -7}},
        {"nan,0,0", false, {3.5f, 3, -7}},
        {"0,inf,0", false, {3.5f, 3, -7}},
    };
    for (const auto& c : cases) {
        engine::Vector3 v = RemoteConfigManager::StringToVector3(c.text, c.wheels);
        EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.text;
        EXPECT_FLOAT_EQ(v.z, c.expected.z) << c.text;
    }
    // A NUL inside a part ends the number early; the rest was once ignored.
    const engine::Vector3 v =
        RemoteConfigManager::StringToVector3(std::string_view("1\0x,2,3", 6), false);
    EXPECT_FLOAT_EQ(v.x, 3.5f);
}

TEST_F(RemoteConfigManagerTest, EventDatesAreLocalTime) {
    auto* t = Table(false);
    auto start = t->SantaEventStart();
    ASSERT_TRUE(start.has_value());
    std::time_t s = std::chrono::system_clock::to_time_t(*start);
    std::tm local{};
    // Breaking the moment down in the local zone makes the check hold whatever zone the test
    // machine is set to.
    localtime_r(&s, &local);
    EXPECT_EQ(local.tm_year + 1900, 2021);
    EXPECT_EQ(local.tm_mon + 1, 2);
    EXPECT_EQ(local.tm_mday, 27);
    EXPECT_EQ(local.tm_hour, 19);
    // A bad date is no date, with one warning naming the key, the text and the fault.
    const std::pair<const char*, const char*> bad[] = {
        {"2021-02-30 10:00:00", "day 30 is outside 1..28 for 2021-02"},
        {"2021-03-28 23:59:60", "second 60 is outside 0..59"},
        {"2021-03-28T23:59:00", "not of the form YYYY-MM-DD HH:MM:SS"},
        {"2021-03-28 +1:59:00", "not of the form YYYY-MM-DD HH:MM:SS"},
        {"yesterday", "not of the form YYYY-MM-DD HH:MM:SS"},
    };
    for (auto [text, reason] : bad) {
        LogCapture log;
        // The text is changed on a living table, so the reader has to parse the field as it stands
        // now and not a result kept from the last case.
        t->santaEventEndDate = text;
        EXPECT_FALSE(t->SantaEventEnd().has_value()) << text;
        // The second call must give no date again without adding a second warning.
        EXPECT_FALSE(t->SantaEventEnd().has_value()) << text;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 std::string("santaEventEndDate '") + text + "': " + reason))
            << text;
    }
}

TEST_F(RemoteConfigManagerTest, AutomationValuesArriveWithTheNextSceneLoad) {
    // The builder runs at every load of this scene, so each load creates a new table and reads the
    // remote values afresh.
    int scene = world.AddScene("race", [](engine::World&) {
        engine::GameObject::Create("RemoteConfigManager")
            ->AddComponent<RemoteConfigManager>()
            ->SetRemoteValues();
    });
    world.LoadSceneNow(scene);
    EXPECT_EQ(RemoteConfigManager::instance->ad_interval, 30);
    // Staging alone leaves the running table at 30; the 12 appears once the scene is loaded again.
    RemoteConfig::GetInstance().StageOverrides({{"ad_interval", 12}});
    EXPECT_EQ(RemoteConfigManager::instance->ad_interval, 30);
    world.LoadSceneNow(scene);
    EXPECT_EQ(RemoteConfigManager::instance->ad_interval, 12);
    // A further load still gives 12, so applying the override does not use it up.
    world.LoadSceneNow(scene);
    EXPECT_EQ(RemoteConfigManager::instance->ad_interval, 12);
}

TEST_F(RemoteConfigManagerTest, GameStartSetsSessionFlagByLevelAndClearsAdTime) {
    // The fixture installs no store, and the GameManager setters below need one.
    engine::Store::Install(engine::ProfileStore::OpenInMemory());
    struct Case {
        int level;
        int sessionStart;
    };
    for (Case c : {Case{1, 1}, Case{2, 0}, Case{9, 0}}) {
        GameManager::SetLevel(c.level);
        // 7 and 44 differ from the expected results, so the checks pass only if the component
        // really writes both values.
        GameManager::SetSessionStart(7);
        GameManager::SetLastIntersititalShowTime(44.0f);
        engine::GameObject::Create("Start")->AddComponent<GameStartValuesInOrvex>();
        world.Frame(1.0 / 60);
        EXPECT_EQ(GameManager::SessionStart(), c.sessionStart) << c.level;
        EXPECT_FLOAT_EQ(GameManager::LastIntersititalShowTime(), 0.0f);
    }
}

}  // namespace
