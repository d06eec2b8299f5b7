// The side modes' screens in the player's language: every label of the drag
// race, the bonus level, the chase and the event, with the texts composed at
// run time (captions with numbers, countdowns) in the player's words. Russian
// is the probe: none of its lines shares a word with English, so any label
// left in English shows up as a run of Latin letters.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "engine/device/device.h"
#include "engine/ui/text.h"
#include "modes/event/event_screens.h"
#include "modes_fixture.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/mode_lines.h"
#include "presentation/preferences/player_preferences.h"
#include "race/race_modes.h"
#include "scenes/event_scene.h"

namespace {

using modes_test::ModesFixture;
namespace lines = mode_lines;

class ModeTextsTest : public ModesFixture {
  protected:
    void SetUp() override {
        ModesFixture::SetUp();
        world.AddScene("event", BuildEventScene);
        Remote(R"({"bonus_level_on":true,"rate_us_on":false})");
        PlayerPreferences::SetLanguage("Russian");
    }
    void TearDown() override {
        RaceModes::DragActivation = RaceModes::DragMapActivation = false;
        RaceModes::OnTheRunActive = false;
        engine::Device::UseRealClock();
        ModesFixture::TearDown();
    }

    // The labels under `path` (shown or not) holding two Latin letters in a row.
    static std::vector<std::string> EnglishUnder(const std::string& path) {
        std::vector<std::string> found;
        engine::GameObject* root = At(path);
        EXPECT_NE(root, nullptr) << path;
        if (!root) return found;
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
            int run = 0;
            for (char c : t->text) {
                run = ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? run + 1 : 0;
                if (run == 2) {
                    found.push_back(t->gameObject()->path() + ": \"" + t->text + "\"");
                    break;
                }
            }
        }
        return found;
    }
    static void ExpectNoEnglish(const std::vector<std::string>& paths) {
        for (const std::string& path : paths)
            for (const std::string& label : EnglishUnder(path)) ADD_FAILURE() << label;
    }
    static std::string Ru(int line) { return LocalizationManager::Line(line); }
};

TEST_F(ModeTextsTest, TheStartScreenEntriesAndOffersAreInThePlayersLanguage) {
    // Level 3: the bonus offer is due, the chase still locked, the drag race too.
    Load(3);
    Step(2);
    ASSERT_TRUE(ShownAt("Canvas/BonusLevelPopup"));
    EXPECT_EQ(TextAt("Canvas/BonusLevelPopup/Panel/Header"), "ЗА 25 СЕКУНД");
    EXPECT_EQ(TextAt("Canvas/PlayArea/OnTheRunLockButton"), "В БЕГАХ С УРОВНЯ 4");
    EXPECT_EQ(TextAt("Canvas/PlayArea/DragStart/Text"), "УРОВЕНЬ 8");
    ExpectNoEnglish({"Canvas/BonusLevelPopup", "Canvas/DragModePopup", "Canvas/OnTheRunWrapper",
                     "Canvas/OnTheRunClaim", "Canvas/EventPanel", "Canvas/PlayArea/DragStart",
                     "Canvas/PlayArea/CompletedDrag", "Canvas/PlayArea/DragMap",
                     "Canvas/PlayArea/TapToPlay", "Canvas/PlayArea/OnTheRunButton",
                     "Canvas/PlayArea/OnTheRunLockButton", "Canvas/PlayArea/EventButton"});

    // Level 9: the drag offer, the drag and chase buttons.
    Remote(R"({"new_drag_mode_on":true,"rate_us_on":false})");
    Load(9);
    Step(2);
    ASSERT_TRUE(ShownAt("Canvas/DragModePopup"));
    EXPECT_EQ(TextAt("Canvas/DragModePopup/Panel/Title"), "ДРЭГ-ГОНКА");
    EXPECT_EQ(TextAt("Canvas/PlayArea/DragButton"), "ДРЭГ-ГОНКА");
    ExpectNoEnglish(
        {"Canvas/DragModePopup", "Canvas/PlayArea/DragButton", "Canvas/PlayArea/OnTheRunButton"});
}

TEST_F(ModeTextsTest, TheLevelCaptionNamesTheModeInThePlayersLanguage) {
    struct Case {
        const char* what;
        bool drag, bonus, chase;
        std::string caption;
    } cases[] = {
        {"drag race 1", true, false, false, "УРОВЕНЬ 1"},
        {"bonus level 1", false, true, false, "БОНУ$-УРОВЕНЬ 1"},
        {"the chase", false, false, true, "В БЕГАХ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceModes::DragActivation = RaceModes::DragMapActivation = c.drag;
        RaceModes::BonusActivation = c.bonus;
        RaceModes::OnTheRunActive = c.chase;
        Load(9);
        Step(2);
        EXPECT_EQ(TextAt("Canvas/PlayArea/Level/LevelText"), c.caption);
        if (c.drag) {
            EXPECT_TRUE(ShownAt("Canvas/PlayArea/DragMap"));
            EXPECT_EQ(TextAt("Canvas/PlayArea/TapToPlay"), Ru(lines::kWinTheDrag));
            ExpectNoEnglish({"Canvas/PlayArea/DragMap", "Canvas/PlayArea/NormalButton"});
        }
    }
    RaceModes::BonusActivation = false;
}

TEST_F(ModeTextsTest, TheEventCountdownsAndStageAreInThePlayersWords) {
    Remote(R"({"rate_us_on":false,"santaEventAnnounceDate":"2021-02-20 00:00:00"})");
    const auto start = *engine::Device::ParseLocalTime("2021-02-27T19:00:00");
    engine::Device::SetClock(start - std::chrono::hours(3 * 24 + 4));
    Load(4);
    ASSERT_NE(EventPanel::instance, nullptr);
    EXPECT_EQ(EventPanel::instance->countdownText->text, "3 ДНИ 4 ЧАСЫ");
    ExpectNoEnglish({"Canvas/PlayArea/EventButton", "Canvas/EventPanel"});

    // Inside the event window, at stage 2 of a run: two days and five hours to its end.
    const auto end = *engine::Device::ParseLocalTime("2021-03-28T23:59:00");
    engine::Device::SetClock(end - std::chrono::hours(2 * 24 + 5));
    GameManager::SetEventLevel(2);
    world.LoadSceneNow(1);
    world.Frame(kFrame);
    StepSeconds(1.1f);
    ASSERT_NE(EventScenePanel::instance, nullptr);
    EXPECT_EQ(EventUpperPanel::instance->t_Level->text, "ЭТАП 2");
    EXPECT_EQ(TextAt("Canvas/EventScenePanel/EndCountdown"), "КОНЕЦ ЧЕРЕЗ 2 ДНИ 5 ЧАСЫ");
    ExpectNoEnglish({"Canvas/EventScenePanel", "Canvas/EventUpperPanel"});
}

}  // namespace
