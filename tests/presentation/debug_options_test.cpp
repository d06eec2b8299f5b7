// The debug options: their entries in order, the change notification, what
// each action sets before the reload, and when the panel may start at all.
#include "presentation/debug/debug_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../race/race_fixture.h"
#include "core/game_manager.h"
#include "engine/core/debug_panel.h"
#include "presentation/debug/debug_panel_starter.h"
#include "race/level_manager.h"

namespace {

// The tests reach the options both through DebugOptions::Current and through the panel's entries,
// as its user would. Started() has to come before Entry(), because the container is null until the
// panel has started.
class DebugOptionsTest : public race_test::RaceFixture {
  protected:
    // The race scene with the panel started as a development build does.
    DebugOptions& Started() {
        // Set before the load, since whether the panel starts is already decided when Load
        // returns.
        engine::DebugPanelService::SetDevelopmentBuild(true);
        Load(2);
        // EXPECT rather than ASSERT: gtest's ASSERT macros return without a value, so they do not
        // compile in a function that returns a reference.
        EXPECT_TRUE(engine::DebugPanelService::started());
        EXPECT_NE(DebugOptions::Current, nullptr);
        return *DebugOptions::Current;
    }
    static engine::DebugEntry Entry(const char* name) {
        for (engine::DebugEntry& e : engine::DebugPanelService::container()->Entries())
            if (e.name == name) return e;
        // ADD_FAILURE marks the test as failed but does not leave the function, so a default entry
        // still has to be returned.
        ADD_FAILURE() << "no entry " << name;
        return {};
    }
};

TEST_F(DebugOptionsTest, ThePanelStartsOnlyInADevelopmentBuildWithTheLevelEditorOn) {
    // Either the remote isEditorBuild or the build flag is enough to start the panel, and
    // level_editor set to false stops both. A remote without level_editor counts as on: the third
    // row starts with an empty object.
    struct Case {
        const char* remote;
        bool devFlag;
        bool started;
    } cases[] = {
        {R"({})", false, false},  // a released build: no free no-ads, no free cars
        {R"({"isEditorBuild":true})", false, true},
        {R"({})", true, true},
        {R"({"isEditorBuild":true,"level_editor":false})", false, false},
        {R"({"level_editor":false})", true, false},
    };
    for (const Case& c : cases) {
        // Statics and store are renewed for each case, so a panel started by one row cannot
        // satisfy the next. This comes before the remote values and the build flag, so that it
        // cannot undo them.
        engine::AppStatics::ResetAll();
        engine::Store::Install(engine::ProfileStore::OpenInMemory());
        Remote(c.remote);
        engine::DebugPanelService::SetDevelopmentBuild(c.devFlag);
        Load(2);
        EXPECT_EQ(engine::DebugPanelService::started(), c.started) << c.remote << " " << c.devFlag;
        EXPECT_EQ(engine::DebugPanelService::container() != nullptr, c.started);
    }
}

TEST_F(DebugOptionsTest, EntriesComeInDeclarationOrderWithTheirKinds) {
    Started();
    using K = engine::DebugEntry::Kind;
    // The whole vectors are compared, so a new option must be added here too, at its place and
    // with its kind.
    const std::vector<std::pair<std::string, K>> expected = {
        {"LevelStatus", K::Number}, {"Go", K::Action},        {"On", K::Action},
        {"OpenAllCar", K::Action},  {"Color1Hex", K::Text},   {"Color2Hex", K::Text},
        {"FogColorHex", K::Text},   {"Hide", K::Action},      {"Player", K::Action},
        {"Enemy", K::Action},       {"EmptyTheUI", K::Action}};
    std::vector<std::pair<std::string, K>> got;
    for (const engine::DebugEntry& e : engine::DebugPanelService::container()->Entries())
        got.emplace_back(e.name, e.kind);
    EXPECT_EQ(got, expected);
}

TEST_F(DebugOptionsTest, PropertyChangesAreAnnouncedOncePerChange) {
    DebugOptions& o = Started();
    std::vector<std::string> heard;
    // The name arrives as a view; emplace_back copies it into a string, so the list does not lean
    // on the sender's storage after the call.
    o.PropertyChanged.push_back([&heard](std::string_view p) { heard.emplace_back(p); });
    Entry("LevelStatus").setNumber(7);
    Entry("LevelStatus").setNumber(7);  // the same value: no change
    Entry("Color2Hex").setText("12");
    EXPECT_EQ(heard, (std::vector<std::string>{"LevelStatus", "Color2Hex"}));
    EXPECT_EQ(Entry("LevelStatus").number(), 7);
    EXPECT_EQ(Entry("Color2Hex").text(), "12");
}

TEST_F(DebugOptionsTest, ActionsSetTheirFlagOrLevelAndReload) {
    DebugOptions& o = Started();
    o.SetLevelStatus(9);
    Entry("Go").press();
    Step(2);
    EXPECT_EQ(GameManager::Level(), 9);

    // Checked without a step: the purchase is recorded within the press itself.
    Entry("On").press();
    EXPECT_EQ(GameManager::NoAdsPurchased(), 1);

    struct Case {
        const char* action;
        bool* flag;
    } flags[] = {{"OpenAllCar", &DebugOptions::OpenAllCarFlag},
                 {"Player", &LevelManager::specialbuildcartransform},
                 {"Enemy", &LevelManager::specialbuildenemytransform},
                 {"EmptyTheUI", &LevelManager::emptyGearArea}};
    for (const Case& c : flags) {
        // The marker lives only in the present scene, so its absence after two steps shows that
        // the scene was replaced. Each round needs a new one, as the reload before it removed the
        // last.
        engine::GameObject::Create("OldSceneMarker");
        // A flag still off here shows that the press below sets it, and that no earlier action
        // did.
        EXPECT_FALSE(*c.flag) << c.action;
        Entry(c.action).press();
        EXPECT_TRUE(*c.flag) << c.action << " is set before the reload";
        Step(2);
        EXPECT_EQ(engine::GameObject::Find("OldSceneMarker"), nullptr) << c.action << " reloads";
    }
}

TEST_F(DebugOptionsTest, OnlySixHexDigitsRecolourTheLevel) {
    DebugOptions& o = Started();
    struct Case {
        const char* text;
        bool recoloured;
    } cases[] = {{"12345", false}, {"zzzzzz", false}, {"1234567", false}, {"1a2B3c", true}};
    for (const Case& c : cases) {
        // The flag is static and would carry over, so it is cleared before each text. Five digits,
        // seven digits and six letters that are not hex must leave it off; six digits in mixed
        // case turn it on.
        LevelManager::colorChanger = false;
        o.SetFogColorHex(c.text);
        EXPECT_EQ(LevelManager::colorChanger, c.recoloured) << c.text;
        Step(2);
    }
    // The accepted text is kept as it was typed, with its mixed case.
    EXPECT_EQ(LevelManager::debugFogColor, "1a2B3c");
}

}  // namespace
