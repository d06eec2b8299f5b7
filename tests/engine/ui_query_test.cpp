#include "engine/ui/ui_query.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_path.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;
using nlohmann::json;

namespace {

class UiQueryTest : public UiFixture {
  protected:
    RectTransform* playArea = Panel("PlayArea", root(), {540, 960}, {1080, 1920});
    Button* start = MakeButton("StartButton", playArea->gameObject(), {540, 300}, {300, 120});
    Text* label = Panel("Label", start->gameObject(), {150, 60}, {300, 120})
                      ->gameObject()
                      ->AddComponent<Text>();
};

TEST_F(UiQueryTest, PathsResolveBothWays) {
    UiLookup found = UiPath::Resolve("Canvas/PlayArea/StartButton");
    ASSERT_TRUE(found) << found.error;
    EXPECT_EQ(found.object, start->gameObject());
    EXPECT_EQ(UiPath::Of(label->gameObject()), "Canvas/PlayArea/StartButton/Label");

    playArea->gameObject()->SetActive(false);  // still found, so the caller can say it is inactive
    EXPECT_EQ(UiPath::Resolve("/Canvas/PlayArea/StartButton").object, start->gameObject());

    // an active sibling of the same name wins over an inactive one
    GameObject* twin = Panel("PlayArea", root(), {0, 0}, {10, 10})->gameObject();
    EXPECT_EQ(UiPath::Resolve("Canvas/PlayArea").object, twin);

    EXPECT_EQ(UiPath::Resolve("Canvas/PlayArea/StopButton").error,
              "'Canvas/PlayArea' has no child 'StopButton'");
    EXPECT_EQ(UiPath::Resolve("Menu/PlayArea").error, "no root object 'Menu'");
    EXPECT_EQ(UiPath::Resolve("Canvas//StartButton").error, "UI path 'Canvas/' has an empty step");
    EXPECT_EQ(UiPath::Resolve("").error, "empty UI path");
}

TEST_F(UiQueryTest, DescribeReportsWhatApplies) {
    label->text = "PLAY";
    start->interactable = false;
    json button = UiQuery::Describe(start->gameObject());
    EXPECT_EQ(button["path"], "Canvas/PlayArea/StartButton");
    EXPECT_EQ(button["active"], true);
    EXPECT_EQ(button["visible"], true);
    EXPECT_EQ(button["interactable"], false);
    EXPECT_EQ(button["text"], "PLAY") << "a control reports its label";
    EXPECT_EQ(button["sprite"], "");
    EXPECT_FALSE(button.contains("fill")) << "a simple image has no fill";
    EXPECT_FALSE(button.contains("value"));

    Image* bar = Picture("Nitro", playArea->gameObject(), {100, 100}, {50, 200});
    bar->sprite = "Other/NitroBar";
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(1.5f);
    bar->color = {1, 0.5f, 0, 1};
    json image = UiQuery::Describe(bar->gameObject());
    EXPECT_EQ(image["sprite"], "Other/NitroBar");
    EXPECT_EQ(image["fill"], 1.0f);
    EXPECT_EQ(image["color"], json({1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_FALSE(image.contains("interactable"));

    Slider* progress = Picture("Progress", playArea->gameObject(), {540, 1800}, {800, 30})
                           ->gameObject()
                           ->AddComponent<Slider>();
    progress->SetValue(0.25f);
    playArea->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    json slider = UiQuery::Describe(progress->gameObject());
    EXPECT_EQ(slider["value"], 0.25f);
    EXPECT_EQ(slider["visible"], false);
    EXPECT_EQ(slider["alpha"], 0.0f);

    EXPECT_TRUE(UiQuery::Describe(nullptr).is_null());
}

TEST_F(UiQueryTest, TreeListsDescendantsWithTheirActiveFlags) {
    label->gameObject()->SetActive(false);
    playArea->gameObject()->SetActive(false);
    json tree = UiQuery::Tree(playArea->gameObject());
    json expected = {{"name", "PlayArea"},
                     {"active", false},
                     {"activeSelf", false},
                     {"children",
                      {{{"name", "StartButton"},
                        {"active", false},
                        {"activeSelf", true},
                        {"children",
                         {{{"name", "Label"},
                           {"active", false},
                           {"activeSelf", false},
                           {"children", json::array()}}}}}}}};
    EXPECT_EQ(tree, expected) << tree.dump(1);
}

}  // namespace
