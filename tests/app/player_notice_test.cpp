/*
 * Boots the whole game on a damaged, an unusable and a fresh profile folder and reads the notice
 * from the canvas. Time passes only through Step, so how long the notice stays is measured in
 * frames, not by waiting. Each test works in its own temporary folder, removed afterwards.
 */
#include "app/player_notice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"

namespace {

namespace fs = std::filesystem;

class PlayerNoticeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("revline-notice-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The notice's text on the canvas, or nothing when it is not shown.
    static std::optional<std::string> Shown() {
        engine::UiLookup found = engine::UiPath::Resolve("Canvas/PlayerNotice/Text");
        // A notice that exists but is inactive counts as not shown, the same as one that cannot be
        // found.
        if (!found || !found.object->activeInHierarchy()) return std::nullopt;
        return found.object->GetComponent<engine::Text>()->text;
    }

    fs::path dir;
};

// What the player is told on screen, by what happened to the profile.
TEST_F(PlayerNoticeTest, TheWindowTellsThePlayerWhatHappenedToTheProfile) {
    // A regular file stands where the profile folder should be, so no profile can be stored
    // beneath it.
    std::ofstream(dir / "a-file") << "not a folder";
    fs::create_directories(dir / "damaged");
    std::ofstream(dir / "damaged" / "profile.db") << std::string(8192, 'z');
    const struct {
        fs::path profile;
        const char* says;  // empty: no notice
    } cases[] = {
        {dir / "damaged", "It was kept as profile.db.damaged-"},
        {dir / "a-file", "Progress in this session will not be saved."},
        {dir / "fine", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile.string());
        app::Options options;
        options.profileDir = c.profile.string();
        // Built anew on each pass and destroyed at its end, so no notice carries over to the next
        // case.
        app::GameApp game(options);
        game.Boot();
        game.Step(1);
        std::optional<std::string> text = Shown();
        if (*c.says == 0) {
            EXPECT_FALSE(text) << *text;
            continue;
        }
        ASSERT_TRUE(text);
        EXPECT_NE(text->find(c.says), std::string::npos) << *text;
        EXPECT_EQ(text->find('\n'), std::string::npos);
        // It stays while the player may be reading, then goes by itself.
        game.Step(static_cast<int>(60 * (app::PlayerNotice::kShowSeconds - 1)));
        EXPECT_TRUE(Shown());
        // At 60 frames a second the step before stopped one second short of kShowSeconds; these
        // 120 frames end about one second past it.
        game.Step(2 * 60);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(PlayerNoticeTest, ATapPutsTheNoticeAway) {
    std::ofstream(dir / "a-file") << "not a folder";
    app::Options options;
    options.profileDir = (dir / "a-file").string();
    app::GameApp game(options);
    game.Boot();
    game.Step(1);
    ASSERT_TRUE(Shown());
    engine::UiLookup band = engine::UiPath::Resolve("Canvas/PlayerNotice");
    ASSERT_TRUE(band);
    EXPECT_TRUE(engine::EventSystem::Get().Tap(band.object).ok);
    // A single frame is far less than the display time, so the tap and not the timeout must have
    // hidden the notice.
    game.Step(1);
    EXPECT_FALSE(Shown());
}

}  // namespace
