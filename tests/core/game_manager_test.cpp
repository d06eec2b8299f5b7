/*
 * Checks which values GameManager writes on a first start, which ones its getters fall back to
 * when a key is absent, and how its static copies relate to the store. Each test gets a fresh
 * in-memory store and reset statics, then usually spawns the component, whose creation fills in
 * the start values. Tests read both through the GameManager accessors and straight from Store,
 * since the two can differ. The statics and the store live apart, so resetting one leaves the
 * other as it was.
 */
#include "core/game_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/store/profile_store.h"

using engine::Store;

namespace {

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new in-memory store makes the next Spawn a first start and keeps the tests independent
        // of one another.
        Store::Install(engine::ProfileStore::OpenInMemory());
        GameManager::ResetStatics();
    }
    void TearDown() override { GameManager::ResetStatics(); }
    GameManager* Spawn() {
        return engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    }
    // Copies the whole store into a map, so that two moments can be compared with one equality
    // check that also catches added or missing keys.
    std::map<std::string, engine::StoreValue> Snapshot() {
        std::map<std::string, engine::StoreValue> out;
        for (auto& e : Store::Current().Entries()) out[e.key] = e.value;
        return out;
    }
    engine::World world;
};

TEST_F(GameManagerTest, FreshProfileReadsTheFirstStartValues) {
    Spawn();
    EXPECT_EQ(GameManager::Level(), 1);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_EQ(GameManager::FailCount(), 1);
    EXPECT_EQ(GameManager::SoundLevel(), 1);
    EXPECT_EQ(GameManager::Vibration(), 1);
    EXPECT_EQ(GameManager::Username(), "You");
    EXPECT_EQ(GameManager::TryThisCar(), 0);
    EXPECT_EQ(GameManager::Uniq1(), 0);
    EXPECT_EQ(GameManager::Uniq9(), 0);
    EXPECT_EQ(GameManager::NewCarReady(), 0);
    EXPECT_EQ(GameManager::Joystick(), 1);
    EXPECT_EQ(Store::GetInt("carLocked_0"), 1);
    // The fallback of -1 tells a stored 0 from a missing key: the start has to write the locked
    // state, not merely leave it to a default.
    for (int i = 1; i <= 32; ++i)
        EXPECT_EQ(Store::GetInt("carLocked_" + std::to_string(i), -1), 0) << i;
    EXPECT_FALSE(Store::HasKey("carLocked_33"));
    EXPECT_EQ(Store::GetInt("skyboxLocked_0"), 1);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(Store::GetInt("skyboxLocked_" + std::to_string(i), -1), 0) << i;
    EXPECT_FALSE(Store::HasKey("skyboxLocked_8"));
    // Floats and strings keep their types; keys of other screens exist too.
    EXPECT_EQ(Store::Current().Get("nitroPercentage0"), engine::StoreValue(0.0f));
    EXPECT_EQ(Store::Current().Get("lastIntersititalShowTime"), engine::StoreValue(0.0f));
    EXPECT_EQ(Store::GetInt("isEverEnteredTheEvent", -1), 0);
    EXPECT_EQ(Store::GetInt("starterBundlePackPurchased", -1), 0);
    EXPECT_FALSE(Store::HasKey("sessionStart"));
    EXPECT_FALSE(Store::HasKey("offlineOrCooler"));
    EXPECT_FALSE(GameManager::LastLogin().empty());
}

// Absent keys and first-start values are different things: SoundLevel is 1 after a first start but
// 0 once its key is gone, and TryThisCar goes from 0 to 1.
TEST_F(GameManagerTest, EmptiedStoreReadsTheAbsentValues) {
    Spawn();
    Store::DeleteAll();
    // The getters run while this list is built, so it has to come after DeleteAll.
    const std::vector<std::pair<const char*, int>> cases = {
        {"TryThisCar", GameManager::TryThisCar()},
        {"Uniq1", GameManager::Uniq1()},
        {"Uniq5", GameManager::Uniq5()},
        {"Uniq9", GameManager::Uniq9()},
        {"NewCarReady", GameManager::NewCarReady()},
        {"LastIntersititalShowLevel", GameManager::LastIntersititalShowLevel()},
        {"SessionStart", GameManager::SessionStart()},
        {"Level", GameManager::Level()},
        {"Vibration", GameManager::Vibration()},
    };
    for (auto& [name, value] : cases) EXPECT_EQ(value, 1) << name;
    EXPECT_EQ(GameManager::SoundLevel(), 0);  // store default, not the first-start value
    EXPECT_EQ(GameManager::SelectedCarIndex(), 0);
    EXPECT_EQ(GameManager::Username(), "You");
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 0.0f);
}

TEST_F(GameManagerTest, PerCarKeysFollowTheStoredSelectedCar) {
    Spawn();
    GameManager::SetSelectedCarIndex(3);
    GameManager::SetEngineUpgrade(2);
    GameManager::SetNitroPercentage(4.5f);
    GameManager::SetSelectedCarIndex(5);
    // Car 5 has no upgrade yet; the 2 written above belongs to car 3.
    EXPECT_EQ(GameManager::EngineUpgrade(), 0);
    GameManager::SetEngineUpgrade(7);
    EXPECT_EQ(Store::GetInt("engineUpgrade5"), 7);
    EXPECT_EQ(Store::GetInt("engineUpgrade3"), 2);  // only car 5 was written
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 0.0f);
    // The stored index decides, not the in-memory copy.
    Store::SetInt("selectedCarIndex", 3);
    // Writing the key directly moves the per-car getters back to car 3 while the static copy stays
    // at 5.
    EXPECT_EQ(GameManager::EngineUpgrade(), 2);
    EXPECT_FLOAT_EQ(GameManager::NitroPercentage(), 4.5f);
    EXPECT_EQ(GameManager::selectedCarIndex, 5);
}

TEST_F(GameManagerTest, SecondStartChangesOnlyTheTwoUnconditionalFlags) {
    Spawn();
    GameManager::SetLevel(12);
    GameManager::SetTotalCoin(950);
    Store::SetInt("carLocked_5", 1);
    Store::SetInt("carLocked_0", 0);  // written back by every start
    Store::SetInt("skyboxLocked_0", 0);
    auto before = Snapshot();
    // The first manager survives this load because it is marked dontDestroyOnLoad, so the one
    // spawned next is a duplicate.
    world.LoadSceneNow(world.AddScene("race", [](engine::World&) {}));
    // The id is kept instead of the pointer, because the object is destroyed during the frame
    // below and a pointer to it would dangle.
    const uint64_t second = Spawn()->GetInstanceID();
    auto after = Snapshot();
    // Adjusting the old snapshot in these two places and comparing it whole shows that the second
    // start touched nothing else, including level 12 and the 950 coins.
    before["carLocked_0"] = 1;
    before["skyboxLocked_0"] = 1;
    EXPECT_EQ(after, before);
    world.Frame(1.0 / 60);
    EXPECT_FALSE(engine::Object::IsAlive(second));  // the duplicate removed itself
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(GameManager::instance->gameObject()->dontDestroyOnLoad());
}

TEST_F(GameManagerTest, CopiesStartAtZeroWhileTheStoreKeepsTheValue) {
    Spawn();
    GameManager::SetMyCarIndex(7);
    GameManager::SetSelectedCountryIndex(4);
    EXPECT_EQ(Store::GetInt("myCarIndex"), 7);
    EXPECT_EQ(GameManager::selectedCountryIndex, 4);
    GameManager::ResetStatics();  // a new start of the application
    // The field is a plain static back at 0, while the getter of nearly the same name reads the
    // stored 4.
    EXPECT_EQ(GameManager::selectedCountryIndex, 0);
    EXPECT_EQ(GameManager::SelectedCountryIndex(), 4);
}

}  // namespace
