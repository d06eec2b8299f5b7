/*
 * Checks the lookup of UI objects by path and the reports made about them. The fixture builds a
 * play area holding a button with a label. The tests resolve paths to objects and back, then read
 * the description of single elements and the tree below an object, including what is reported for
 * inactive, transparent, destroyed and null objects.
 */
#include "engine/ui/ui_query.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_path.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class UiQueryTest : public UiFixture {
  protected:
    // Members are initialised in the order they are declared, and each of these is the parent of
    // the next, so the order must stay.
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
    // A leading slash makes no difference to the path.
    EXPECT_EQ(UiPath::Resolve("/Canvas/PlayArea/StartButton").object, start->gameObject());

    // an active sibling of the same name wins over an inactive one
    GameObject* twin = Panel("PlayArea", root(), {0, 0}, {10, 10})->gameObject();
    EXPECT_EQ(UiPath::Resolve("Canvas/PlayArea").object, twin);

    // PlayArea now means the active twin. The message gives the path as far as it resolved, then
    // the step that failed.
    EXPECT_EQ(UiPath::Resolve("Canvas/PlayArea/StopButton").error,
              "'Canvas/PlayArea' has no child 'StopButton'");
    EXPECT_EQ(UiPath::Resolve("Menu/PlayArea").error, "no root object 'Menu'");
    EXPECT_EQ(UiPath::Resolve("Canvas//StartButton").error, "UI path 'Canvas/' has an empty step");
    EXPECT_EQ(UiPath::Resolve("").error, "empty UI path");
}

TEST_F(UiQueryTest, DescribeReportsWhatApplies) {
    label->text = "PLAY";
    start->interactable = false;
    std::optional<UiDescription> button = UiQuery::Describe(start->gameObject());
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->path, "Canvas/PlayArea/StartButton");
    EXPECT_TRUE(button->active);
    EXPECT_TRUE(button->visible);
    // Compares with false on purpose: an empty optional is not equal to false, so this also proves
    // that the field is filled in.
    EXPECT_EQ(button->interactable, false);
    EXPECT_EQ(button->text, "PLAY") << "a control reports its label";
    EXPECT_EQ(button->sprite, "");
    EXPECT_FALSE(button->fill.has_value()) << "a simple image has no fill";
    EXPECT_FALSE(button->value.has_value());

    Image* bar = Picture("Nitro", playArea->gameObject(), {100, 100}, {50, 200});
    bar->sprite = "Other/NitroBar";
    bar->type = Image::Type::Filled;
    bar->SetFillAmount(1.5f);
    bar->color = {1, 0.5f, 0, 1};
    std::optional<UiDescription> image = UiQuery::Describe(bar->gameObject());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->sprite, "Other/NitroBar");
    // The 1.5 set above was clamped to a full bar.
    EXPECT_EQ(image->fill, 1.0f);
    EXPECT_TRUE(image->color == Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_FALSE(image->interactable.has_value());
    EXPECT_FALSE(image->text.has_value());

    Slider* progress = Picture("Progress", playArea->gameObject(), {540, 1800}, {800, 30})
                           ->gameObject()
                           ->AddComponent<Slider>();
    progress->SetValue(0.25f);
    // Added after the button's check, because a group on the play area makes everything below it
    // transparent, and the button was expected to be visible.
    playArea->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    std::optional<UiDescription> slider = UiQuery::Describe(progress->gameObject());
    ASSERT_TRUE(slider.has_value());
    // Comparing variants also compares which type they hold: a slider must report a float, and the
    // toggle below a bool.
    EXPECT_EQ(slider->value, (std::variant<float, bool>(0.25f)));
    EXPECT_TRUE(slider->active);
    EXPECT_FALSE(slider->visible) << "its group is transparent";
    EXPECT_EQ(slider->alpha, 0.0f);

    Toggle* sound =
        Panel("Sound", root(), {100, 100}, {80, 80})->gameObject()->AddComponent<Toggle>();
    sound->SetIsOnWithoutNotify(true);
    EXPECT_EQ(UiQuery::Describe(sound->gameObject())->value, (std::variant<float, bool>(true)));

    EXPECT_FALSE(UiQuery::Describe(nullptr).has_value());
}

TEST_F(UiQueryTest, TreeListsDescendantsWithTheirActiveFlags) {
    // The button between these two keeps its own flag on, so its active and activeSelf must
    // differ.
    label->gameObject()->SetActive(false);
    playArea->gameObject()->SetActive(false);
    std::optional<UiTreeNode> tree = UiQuery::Tree(playArea->gameObject());
    ASSERT_TRUE(tree.has_value());
    EXPECT_EQ(tree->name, "PlayArea");
    EXPECT_FALSE(tree->active);
    EXPECT_FALSE(tree->activeSelf);
    ASSERT_EQ(tree->children.size(), 1u);
    // Refers into the tree, which must stay alive while the node is read.
    const UiTreeNode& button = tree->children[0];
    EXPECT_EQ(button.name, "StartButton");
    EXPECT_FALSE(button.active) << "its parent is inactive";
    EXPECT_TRUE(button.activeSelf);
    ASSERT_EQ(button.children.size(), 1u);
    EXPECT_EQ(button.children[0].name, "Label");
    EXPECT_FALSE(button.children[0].activeSelf);
    EXPECT_TRUE(button.children[0].children.empty());

    // No frame runs before the next query, so the child must already be missing from it.
    Destroy(label->gameObject());
    EXPECT_TRUE(UiQuery::Tree(start->gameObject())->children.empty())
        << "a destroyed child is gone at once";
    EXPECT_FALSE(UiQuery::Tree(nullptr).has_value());
}

}  // namespace
