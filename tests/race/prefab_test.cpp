/*
 * Checks how prefabs are created by path: an unknown path gives null and a single error, and a
 * known one gives a new object under the given parent.
 */
#include "race/prefab.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "scenes/race_prefabs.h"

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class PrefabTest : public ::testing::Test {
  protected:
    // Registered resources outlive a single test, so they are cleared on both sides. The world
    // member is built before SetUp and destroyed after TearDown, so it exists during both resets.
    void SetUp() override { engine::Resources::Reset(); }
    void TearDown() override { engine::Resources::Reset(); }
    engine::World world;
};

TEST_F(PrefabTest, MissingPathIsOneErrorNamingIt) {
    LogCapture log;
    EXPECT_EQ(Prefabs::Instantiate("Other/NoSuchThing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Other/NoSuchThing\""));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PrefabTest, EachInstantiateIsANewCopyUnderItsParent) {
    // SetUp has just cleared the resources, so the race prefabs must be registered before the
    // first Instantiate.
    RegisterRacePrefabs();
    GameObject* holder = GameObject::Create("RoadHolder");
    GameObject* a = Prefabs::Instantiate("Other/FinishLine", holder);
    GameObject* b = Prefabs::Instantiate("Other/FinishLine", {1, 2, 3}, {}, holder);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(holder->transform()->childCount(), 2);
    EXPECT_EQ(b->transform()->position(), engine::Vector3(1, 2, 3));
    // A base part then three marker parts: the finish spawner moves parts 1..3.
    EXPECT_EQ(a->transform()->childCount(), 4);
}

}  // namespace
