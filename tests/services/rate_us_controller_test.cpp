// The rate prompt through the real race scene, run after run of levels.
#include "services/rate_us_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "engine/device/url_opener.h"
#include "engine/store/profile_store.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_path.h"
#include "publisher/settings.h"

namespace {

class RateUsTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        Settings::Install(Settings());
        InstallOpener();
    }
    // The store page is recorded, never opened: a restart puts the desktop's opener back.
    void InstallOpener() {
        engine::UrlOpener::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void RestartApplication() {
        engine::AppStatics::ResetAll();
        InstallOpener();
    }
    void TearDown() override {
        engine::UrlOpener::Reset();
        RaceFixture::TearDown();
    }

    static bool ShownAt(const char* path) {
        engine::GameObject* go = engine::UiPath::Resolve(path).object;
        return go && go->activeInHierarchy();
    }
    // Loads `level` and waits as a player on the start screen: whether the prompt came.
    bool PromptOn(int level) {
        Load(level);
        StepSeconds(1.0f);
        return ShownAt("Canvas/RateUs/Prompt");
    }
    void Answer(const char* handler) {
        ASSERT_TRUE(Tap(handler).ok) << handler;
        // Continue thanks the player for a second before the prompt closes.
        StepSeconds(2.1f);
        ASSERT_FALSE(ShownAt("Canvas/RateUs/Prompt"));
    }

    std::vector<std::string> opened;
};

TEST_F(RateUsTest, LaterBringsItBackEveryFiveLevelsAndTheLastPromptOffersNoThanks) {
    const std::vector<int> levels = {1, 2, 3, 4, 7, 8, 9, 12, 13, 18};
    std::vector<int> prompted;
    for (int level : levels) {
        if (!PromptOn(level)) continue;
        prompted.push_back(level);
        const bool last = ShownAt("Canvas/RateUs/Prompt/Panel/NoThanks");
        EXPECT_EQ(last, prompted.size() == 2) << "level " << level;
        EXPECT_NE(ShownAt("Canvas/RateUs/Prompt/Panel/Later"), last);
        Answer(last ? "RateUSController.NoThanks"
                    : "RateUSController.ButtonRateUsLaterClickHandler");
    }
    // No thanks on 8 silences it for the run; a new run starts over on level 3.
    EXPECT_EQ(prompted, (std::vector<int>{3, 8}));
    EXPECT_EQ(RateUSController::latercount, 1);
    RestartApplication();
    EXPECT_FALSE(PromptOn(8));
    EXPECT_TRUE(PromptOn(3));
}

TEST_F(RateUsTest, FourOrFiveStarsOpenTheStorePageAndAnyRatingEndsThePrompts) {
    struct Row {
        int star;  // index of the star tapped
        bool opensStore;
    };
    for (const Row& row : {Row{2, false}, Row{3, true}, Row{4, true}, Row{0, false}}) {
        SCOPED_TRACE(row.star);
        engine::Store::DeleteAll();
        opened.clear();
        RestartApplication();
        ASSERT_TRUE(PromptOn(3));
        ASSERT_TRUE(Tap("RateUSController.StarButtonClickHandler").ok == false);  // five stars
        engine::UiLookup star = engine::HandlerTargets::Find(
            "RateUSController.StarButtonClickHandler", engine::HandlerArg{row.star});
        ASSERT_TRUE(star) << star.error;
        ASSERT_TRUE(engine::EventSystem::Get().Tap(star.object).ok);
        auto* image = engine::UiPath::Resolve("Canvas/RateUs/Prompt/Panel/Stars/Star1")
                          .object->GetComponent<engine::Image>();
        EXPECT_EQ(image->sprite, "Other/StarYellow");
        Answer("RateUSController.ButtonRateUsContinueClickHandler");
        EXPECT_EQ(engine::Store::GetInt("PrefKeyUserRate"), row.star + 1);
        EXPECT_EQ(opened, row.opensStore ? std::vector<std::string>{Settings().storePageUrl}
                                         : std::vector<std::string>{});
        // Rated: never again, in this run or the next.
        RestartApplication();
        EXPECT_FALSE(PromptOn(3));
    }
}

// The level manager shows the prompt's root only with the remote switch on.
TEST_F(RateUsTest, TheRemoteSwitchShowsOrHidesThePromptsRoot) {
    for (bool on : {false, true}) {
        Remote(on ? R"({"rate_us_on": true})" : R"({"rate_us_on": false})");
        EXPECT_EQ(PromptOn(3), on) << on;
        EXPECT_EQ(ShownAt("Canvas/RateUs"), on) << on;
        EXPECT_EQ(LevelManager::instance->Rateus, engine::UiPath::Resolve("Canvas/RateUs").object);
    }
}

TEST_F(RateUsTest, AStartedRaceIsNotCoveredByThePrompt) {
    Load(3);
    ASSERT_TRUE(Tap("PlayArea.LevelStarter").ok);
    StepSeconds(1.0f);
    EXPECT_FALSE(ShownAt("Canvas/RateUs/Prompt"));
}

TEST(RateUsDueTest, BelowTheStartLevelNeverEvenAfterLater) {
    EXPECT_TRUE(RateUSController::DueOn(3, 3, 5, false));
    EXPECT_FALSE(RateUSController::DueOn(8, 3, 5, false));
    EXPECT_TRUE(RateUSController::DueOn(8, 3, 5, true));
    EXPECT_FALSE(RateUSController::DueOn(2, 3, 1, true));
    EXPECT_FALSE(RateUSController::DueOn(1, 6, 5, true));
    EXPECT_FALSE(RateUSController::DueOn(9, 3, 0, true));
}

}  // namespace
