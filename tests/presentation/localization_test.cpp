// The language slots, the language files and their checks, the lines the
// scene's labels show, and the Arabic lines against fribidi's own tool.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "../support/scoped_env.h"
#include "engine/device/device.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "frontend/text_shaping.h"
#include "frontend/ui_renderer.h"
#include "outcome/complete_panel.h"
#include "presentation/localization/arabic_shaper.h"
#include "presentation/localization/language_file.h"
#include "presentation/localization/language_slots.h"
#include "presentation/localization/localization_manager.h"
#include "presentation/localization/localized_text.h"
#include "presentation/preferences/player_preferences.h"

namespace {

namespace fs = std::filesystem;

// SlotOf turns a language name into its number and LanguageOf turns a number back into a name.
// Slot 7 is both English and the answer for a name without a slot, so the number alone does not
// tell the two apart.
TEST(LanguageSlots, ListedLanguagesHaveTheirSlotsAndEveryOtherReadsEnglish) {
    struct Case {
        const char* language;
        int slot;
    } cases[] = {
        {"Arabic", 0},    {"Chinese", 2},     {"SerboCroatian", 3},
        {"English", 7},   {"French", 10},     {"German", 11},
        {"Japanese", 18}, {"Portuguese", 25}, {"Russian", 27},
        {"Spanish", 31},  {"Turkish", 34},    {"Vietnamese", 36},
        {"Afrikaans", 7},  // known to the device, no slot of its own
        {"Norwegian", 7}, {"Icelandic", 7},   {"", 7},
        {"arabic", 7},  // names are matched exactly, as the device spells them
    };
    for (const Case& c : cases) EXPECT_EQ(language_slots::SlotOf(c.language), c.slot) << c.language;
    // Gaps inside the range give an empty name just as numbers outside it do. The highest slot
    // listed above is 36, so 37 and -1 are the first numbers past either end.
    for (int unused : {15, 22, 23, 28}) EXPECT_TRUE(language_slots::LanguageOf(unused).empty());
    EXPECT_TRUE(language_slots::LanguageOf(37).empty());
    EXPECT_TRUE(language_slots::LanguageOf(-1).empty());
}

TEST(LanguageSlots, TheDeviceLanguageComesFromLcAllBeforeLang) {
    engine::test::ScopedEnv all("LC_ALL", "ar_EG.UTF-8");
    // Blanked so that a value on the machine running the test cannot come between LC_ALL and LANG.
    engine::test::ScopedEnv messages("LC_MESSAGES", "");
    engine::test::ScopedEnv lang("LANG", "de_DE.UTF-8");
    // The environment is changed first and the device reset after, so that the language is read
    // from the new values and not kept from an earlier test.
    engine::Device::Reset();
    EXPECT_EQ(engine::Device::language(), "Arabic");
    {
        engine::test::ScopedEnv none("LC_ALL", "");
        engine::Device::Reset();
        EXPECT_EQ(engine::Device::language(), "German") << "an empty LC_ALL does not count";
    }
    // Drops the German reading made inside the block, where LC_ALL was empty.
    engine::Device::Reset();
}

TEST(LanguageFile, ALastLineFeedEndsTheLastLineAndACarriageReturnStaysInTheLine) {
    using V = std::vector<std::string>;
    // The line feed ends a line rather than separating two: "A\nB\n" is two lines, not three with
    // an empty last one. An empty line in the middle is kept, since dropping it would shift the
    // number of every line after it, and an empty text has no lines at all.
    EXPECT_EQ(language_file::SplitLines("A\nB\n"), (V{"A", "B"}));
    EXPECT_EQ(language_file::SplitLines("A\n\nC"), (V{"A", "", "C"}));
    EXPECT_EQ(language_file::SplitLines("A\r\nB"), (V{"A\r", "B"}));
    EXPECT_EQ(language_file::SplitLines(""), V{});
}

// Lines are counted from 0, as LocalText counts them. Each faulty case must give exactly one
// problem, so a wrong line count is reported once and not again for each missing or extra line.
// The placeholder check works both ways: "{0}" may be neither lost nor added.
TEST(LanguageFile, ProblemsAreNamedWithTheFileAndTheLine) {
    const std::vector<std::string> english{"NEXT", "LEVEL {0}", "MAX"};
    struct Case {
        std::vector<std::string> lines;
        const char* message;  // empty: no problem
    } cases[] = {
        {{"SONRAKİ", "SEVİYE {0}", "MAKS"}, ""},
        {{"SONRAKİ", "SEVİYE {0}"}, "T.txt has 2 lines, English has 3"},
        {{"SONRAKİ", "SEVİYE {0}", "MAKS", "FAZLA"}, "T.txt has 4 lines, English has 3"},
        {{"SONRAKİ\r", "SEVİYE {0}", "MAKS"}, "T.txt line 0: holds a carriage return"},
        {{"", "SEVİYE {0}", "MAKS"}, "T.txt line 0: is empty"},
        {{"SONRAKİ", "SEVİYE", "MAKS"}, "T.txt line 1: English has \"{0}\" and this line has none"},
        {{"SONRAKİ {0}", "SEVİYE {0}", "MAKS"},
         "T.txt line 0: English has no \"{0}\" and this line has one"},
        {{"SONRAK\xC4", "SEVİYE {0}", "MAKS"}, "T.txt line 0: the text is not UTF-8"},
        {{"\xC0\xAF", "SEVİYE {0}", "MAKS"}, "T.txt line 0: the text is not UTF-8"},  // overlong
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = language_file::Check("T.txt", c.lines, english);
        if (*c.message == '\0') {
            // The message after << is evaluated only when the expectation fails, so front() is
            // never called on an empty list.
            EXPECT_TRUE(problems.empty()) << problems.front();
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.message;
        // rfind with position 0 matches only at the start, so this asks whether the problem begins
        // with the message; more text may follow it.
        EXPECT_EQ(problems[0].rfind(c.message, 0), 0u) << problems[0];
    }
}

TEST(LanguageFile, TheShippedFilesPassTheCheckAndCoverTheLanguagesWeTranslated) {
    // Compared with an empty vector instead of calling empty(), so that a failure prints the
    // problems themselves.
    EXPECT_EQ(language_file::CheckShipped(), std::vector<std::string>{});
    std::vector<std::string> shipped = language_file::ShippedLanguages();
    for (const char* language : {"English", "Turkish", "German", "French", "Spanish", "Portuguese",
                                 "Russian", "Japanese", "Chinese", "Arabic"})
        EXPECT_NE(std::find(shipped.begin(), shipped.end(), language), shipped.end()) << language;
    // Every line number the code asks for exists (0 to 64, the settings lines and the modes').
    auto english = engine::Resources::Load<engine::TextAsset>("Localization/English");
    // A lower bound, not an exact count: lines may be added without touching the test, while 120
    // lines guarantee the numbers 0 to 119.
    EXPECT_GE(language_file::SplitLines(english->text).size(), 120u);
}

// ---- the lines the manager hands out -------------------------------------------

class LocalizationTest : public race_test::RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        // Fixes the device language, so the expected captions do not depend on the locale of the
        // machine running the tests.
        engine::Device::SetLanguage("English");
    }
    void TearDown() override {
        engine::Device::Reset();
        RaceFixture::TearDown();
    }
    // A missing object fails here by its path. An object without a Text gives an empty string,
    // which then fails the caller's comparison.
    static std::string Caption(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* t = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : std::string();
    }
};

// The slot comes from the china switch first, then the player's choice, then the device. It is
// worked out anew on each call: the device language changes between calls here without a reload,
// and the next line already follows it.
TEST_F(LocalizationTest, LinesFollowTheDeviceThePlayersChoiceAndChina) {
    Load(1);
    LocalizationManager& m = *LocalizationManager::instance;
    EXPECT_EQ(m.LocalText(25), "NEXT");
    EXPECT_EQ(m.CurrentSlot(), 7);
    engine::Device::SetLanguage("Turkish");
    EXPECT_EQ(m.LocalText(25), "SONRAKİ");
    // stringArray holds the whole file behind the latest LocalText call, here the Turkish one. Its
    // size can be compared with the English file because the shipped files must have equal line
    // counts.
    EXPECT_EQ(m.stringArray.size(),
              language_file::SplitLines(
                  engine::Resources::Load<engine::TextAsset>("Localization/English")->text)
                  .size())
        << "the lines of the file read last";
    EXPECT_EQ(m.stringArray[25], "SONRAKİ");
    engine::Device::SetLanguage("Klingon");  // not a slot: English
    EXPECT_EQ(m.CurrentSlot(), 7);
    EXPECT_EQ(m.LocalText(1), "MAX");
    engine::Device::SetLanguage("Bulgarian");  // a slot we ship no file for: English
    EXPECT_EQ(m.LocalText(1), "MAX");

    PlayerPreferences::SetLanguage("German");  // the player's choice beats the device
    EXPECT_EQ(m.LocalText(25), "WEITER");
    m.china = true;  // and the scene's switch beats both
    EXPECT_EQ(m.CurrentSlot(), 2);
    EXPECT_EQ(m.LocalText(25), "下一关");
    engine::Device::SetLanguage("Arabic");
    EXPECT_EQ(m.LocalText(25), "下一关") << "china: no Arabic shaping either";
}

TEST_F(LocalizationTest, ALinePastTheEndShowsEnglishThenNothing) {
    // A translation one line short: its missing line reads the English one.
    const fs::path root =
        fs::temp_directory_path() / ("revline-l10n-" + std::to_string(::getpid()));
    fs::create_directories(root / "Short");  // not the shipped paths, which are cached
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it. The next line relies on the same.
    std::ofstream(root / "Short/English.txt") << "NEXT\nMAX\n";
    std::ofstream(root / "Short/Turkish.txt") << "SONRAKİ\n";
    // The resource root is shared by the whole process, so it is kept here and put back at the
    // end.
    const std::string shipped = engine::Resources::root();
    engine::Resources::SetRoot(root.string());
    engine::Device::SetLanguage("Turkish");
    // A manager of its own, outside any scene, with just the English and Turkish slots pointed at
    // the short files.
    LocalizationManager m;
    m.languageTexts[7] = "Short/English";
    m.languageTexts[34] = "Short/Turkish";
    EXPECT_EQ(m.LocalText(0), "SONRAKİ");
    EXPECT_EQ(m.LocalText(1), "MAX");
    EXPECT_EQ(m.LocalText(2), "");
    EXPECT_EQ(m.LocalText(-1), "");
    // The root goes back before the folder is deleted. The checks above are EXPECTs, so a failed
    // one does not skip this cleanup.
    engine::Resources::SetRoot(shipped);
    fs::remove_all(root);
}

TEST_F(LocalizationTest, TheStartScreenIsInThePlayersLanguage) {
    // Chosen before the load, so the labels find French when the scene starts.
    PlayerPreferences::SetLanguage("French");
    Load(6);
    // The 6 is the loaded level filled into the translated line, which is why a translation must
    // keep its "{0}".
    EXPECT_EQ(Caption("Canvas/PlayArea/Level"), "NIVEAU 6");
    EXPECT_EQ(Caption("Canvas/PlayArea/StartButton"), "TOUCHE POUR COMMENCER");
    EXPECT_EQ(Caption("Canvas/PlayArea/UpgradePanel/EngineUpgrade/Title"), "MOTEUR");
}

TEST_F(LocalizationTest, InArabicLabelsAreShapedAndTakeTheArabicFontButTheCoinCountersDoNot) {
    // Two modules each hold their own constant for this name. STREQ compares the characters;
    // comparing the pointers would say nothing about the spelling.
    EXPECT_STREQ(LocalizationManager::kArabicFont, frontend::kArabicFontName)
        << "the front end draws the font by this name";
    PlayerPreferences::SetLanguage("Arabic");
    Load(2);
    Step(1);
    // The expected text goes through the same shaper, so this shows only that the label was
    // shaped. Whether the shaping is right is tested against the fribidi tool further down.
    EXPECT_EQ(Caption("Canvas/PlayArea/StartButton"), arabic_shaper::Shape("اضغط للبدء"));
    int swapped = 0, money = 0;
    for (engine::GameObject* root : world.roots())
        for (engine::Text* t : root->GetComponentsInChildren<engine::Text>(true)) {
            // Labels tagged "Money" must keep the empty font name, while every other label in the
            // scene must have taken the Arabic font.
            if (t->CompareTag("Money")) {
                ++money;
                EXPECT_EQ(t->font, "") << t->gameObject()->path();
            } else {
                ++swapped;
                EXPECT_EQ(t->font, LocalizationManager::kArabicFont) << t->gameObject()->path();
            }
        }
    // The loop would pass if it met no labels, so these two minimums make sure that both kinds
    // were really visited.
    EXPECT_GE(money, 2) << "the coin counter and the level reward";
    EXPECT_GT(swapped, 20);
}

// ---- Arabic against fribidi's own command-line tool --------------------------

std::string FribidiTool(const std::string& line) {
    // The process id keeps test processes running side by side from overwriting each other's input
    // file.
    const fs::path in =
        fs::temp_directory_path() / ("revline-fribidi-" + std::to_string(::getpid()));
    std::ofstream(in) << line << "\n";
    // Without these options the tool pads right-to-left lines to the screen width and breaks long
    // ones, and the output would no longer be one line to compare. The quotes allow for a space in
    // the temporary path.
    std::string command = "fribidi --nopad --nobreak < '" + in.string() + "'";
    std::string out;
    // If the tool cannot be started, the result stays empty and the caller's comparison fails.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    fs::remove(in);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    // The tool leaves a zero-width no-break space where lam and alef merged into one
    // ligature; the game drops it, as a text drawer would show it as a box.
    for (size_t at; (at = out.find("\xEF\xBB\xBF")) != std::string::npos;) out.erase(at, 3);
    return out;
}

TEST(ArabicShaping, EveryShippedArabicLineMatchesTheFribidiTool) {
    // An ASSERT, so a machine without the tool gives one clear message instead of a mismatch for
    // every line.
    ASSERT_EQ(std::system("command -v fribidi > /dev/null"), 0)
        << "fribidi's command-line tool is missing: tools/install-deps installs libfribidi-bin";
    auto file = engine::Resources::Load<engine::TextAsset>("Localization/Arabic");
    std::vector<std::string> lines = language_file::SplitLines(file->text);
    // Beside the shipped lines: diacritics, a mixed line, digits and brackets.
    for (const char* extra : {"مُحَرِّك", "المستوى 12 (جديد)", "REVLINE هي لعبة", "لا"})
        lines.emplace_back(extra);
    for (const std::string& line : lines) {
        const std::string shaped = arabic_shaper::Shape(line);
        // Both sides start from the same unshaped line, so letter joining, display order and the
        // lam-alef ligature must agree byte for byte.
        EXPECT_EQ(shaped, FribidiTool(line)) << line;
        EXPECT_NE(shaped, line) << "every one of these lines changes when shaped";
        // The renderer shapes what it is given unless it is shaped already: twice would
        // turn the line back to front.
        EXPECT_EQ(frontend::ShapeLineForDisplay(shaped), shaped) << line;
    }
    // A line without Arabic letters comes back as it is, and so does an empty one.
    EXPECT_EQ(arabic_shaper::Shape("LEVEL 3"), "LEVEL 3");
    EXPECT_EQ(arabic_shaper::Shape(""), "");
}

}  // namespace

namespace {

// A hidden label's first frame comes when its screen shows it, after the screen
// wrote it: the screen's text stands ("COLLECT" with ads off, not "NEXT").
TEST_F(LocalizationTest, ALabelItsScreenWroteBeforeItsFirstFrameKeepsThatText) {
    Load(1);
    ASSERT_NE(CompletePanel::instance, nullptr);
    engine::Text* caption = CompletePanel::instance->nextButtonText;
    ASSERT_NE(caption, nullptr);
    // The label must carry LocalizedText, the component that could replace the screen's words on
    // its first frame. Without it the test would prove nothing.
    ASSERT_NE(caption->GetComponent<LocalizedText>(), nullptr);
    engine::GameObject* button = caption->gameObject();
    // The button must still be hidden, so that its first frame has not come yet and the text below
    // is written ahead of it.
    EXPECT_FALSE(button->activeInHierarchy()) << "the level-end screen waits for the finish";
    caption->text = LocalizationManager::Line(28);
    // An object is active in the scene only if all its ancestors are, so each one is switched on,
    // from the button up to the root, whose parent is null.
    for (engine::Transform* t = button->transform(); t; t = t->parent())
        t->gameObject()->SetActive(true);
    Step(2);
    EXPECT_EQ(caption->text, "COLLECT");
}

}  // namespace
