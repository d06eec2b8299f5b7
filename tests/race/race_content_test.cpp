/*
 * Tests the race's asset files, first as shipped and then in a private copy with one file damaged.
 * BrokenContentTest points the resource root at that copy and empties the cache, so later loads
 * read the damaged files. The tests then follow a fault from the check to the log, the error
 * screen or a throwing load.
 */
#include "race/race_content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "race_fixture.h"

using engine::LogCapture;
using engine::LogLevel;
using race_test::RaceFixture;
namespace fs = std::filesystem;

namespace {

class RaceContentTest : public RaceFixture {};

TEST_F(RaceContentTest, ShippedContentPassesTheStartUpCheck) {
    RaceContent::Install();
    EXPECT_EQ(RaceContent::Check(), std::vector<std::string>{});
    // The assets are shared: every load is the instance the check looked at.
    auto a = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    // The literal path and the constant have to name one cache entry, so the pointers are
    // compared, not the contents.
    auto b = engine::Resources::Load<content::LevelAssetCreate>("Scriptables/LevelData");
    EXPECT_EQ(a.get(), b.get());
    EXPECT_TRUE(RaceContent::ResourceExists("Sounds/Engine_03"));
    EXPECT_TRUE(RaceContent::ResourceExists("RoadTextures/Group2_A"));
    EXPECT_FALSE(RaceContent::ResourceExists("RoadTextures/NoSuchGroup"));
}

// A copy of the shipped assets with one thing broken, as the resource root.
class BrokenContentTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        shipped = engine::Resources::root();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("revline-race-content-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(shipped + "/Scriptables", dir / "Scriptables");
        fs::copy(shipped + "/Prefabs", dir / "Prefabs");
        engine::Resources::SetRoot(dir.string());
        // Assets cached from the shipped root would otherwise hide the edits made to the copy.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        // The root goes back before the copy is deleted, so it does not name a missing directory.
        engine::Resources::SetRoot(shipped);
        engine::Resources::ClearCache();
        fs::remove_all(dir);
        RaceFixture::TearDown();
    }
    void Edit(const char* file, const std::function<void(nlohmann::json&)>& edit) {
        // The temporary input stream closes at the end of this statement, before the same file is
        // truncated for writing.
        nlohmann::json doc = nlohmann::json::parse(std::ifstream(dir / file));
        edit(doc);
        std::ofstream(dir / file, std::ios::trunc) << doc.dump(2);
    }
    std::string shipped;
    fs::path dir;
};

TEST_F(BrokenContentTest, AViolationKeepsTheRaceFromBeingBuiltAndSaysWhy) {
    // Index 34 is the 35th entry, so 34 cars remain where 35 are needed.
    Edit("Scriptables/LevelData.json", [](nlohmann::json& d) { d["playerPrefabs"].erase(34); });
    LogCapture log;
    world.LoadSceneNow(0);
    world.Frame(kFrame);
    EXPECT_EQ(LevelManager::instance, nullptr);
    EXPECT_EQ(engine::GameObject::Find("RoadHolder"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelData.playerPrefabs has 34 cars, needs 35"));
    engine::UiLookup screen = engine::UiPath::Resolve("Canvas/ContentError");
    ASSERT_TRUE(screen) << screen.error;
    EXPECT_NE(screen.object->GetComponent<engine::Text>()->text.find("playerPrefabs has 34 cars"),
              std::string::npos);
    // Exactly one violation: the short list does not set off follow-on reports.
    EXPECT_EQ(RaceContent::Check().size(), 1u);
}

TEST_F(BrokenContentTest, AFileThatCannotBeReadIsReportedAloneAndTheAssetsDoNotLoad) {
    std::ofstream(dir / "Scriptables/EnemyData.json", std::ios::trunc) << "{ not json";
    std::vector<std::string> v = RaceContent::Check();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NE(v[0].find("EnemyData"), std::string::npos) << v[0];
    EXPECT_THROW(engine::Resources::Load<content::EnemyAssetCreate>(RaceContent::kEnemyDataPath),
                 engine::ResourceError);
}

}  // namespace
