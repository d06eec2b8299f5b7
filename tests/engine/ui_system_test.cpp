#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class UiSystemTest : public UiFixture {};

TEST_F(UiSystemTest, TheDrawListIsWhatHitTestingSees) {
    canvas->gameObject()->AddComponent<CanvasScaler>();
    UiSystem::Get().SetScreenSize({540, 960});  // half the reference: 0.5 pixels per unit
    Canvas* popup = Canvas::Create("Popup", 3);
    Image* cover = Picture("Cover", popup->gameObject(), {100, 100}, {50, 50});
    Image* back = Picture("Back", root(), {540, 960}, {400, 400});
    back->color = {1, 0, 0, 1};
    Button* button = MakeButton("Button", back->gameObject(), {200, 200}, {100, 100});
    Text* label = Panel("Label", button->gameObject(), {50, 50}, {100, 100})
                      ->gameObject()
                      ->AddComponent<Text>();
    CanvasGroup* group = button->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    Picture("Faded", root(), {10, 10}, {10, 10})->gameObject()->AddComponent<CanvasGroup>()->alpha =
        0;
    Image* off = Picture("Off", root(), {10, 10}, {10, 10});
    off->SetEnabled(false);

    std::vector<UiDrawItem> items = UiSystem::Get().BuildDrawList();
    ASSERT_EQ(items.size(), 4u) << "hidden and disabled graphics are left out";
    EXPECT_EQ(items[0].graphic, back);
    EXPECT_EQ(items[1].graphic, button->graphic());
    EXPECT_EQ(items[2].graphic, label);
    EXPECT_EQ(items[3].graphic, cover) << "the higher canvas draws last";

    // colours: the control's tint on its target graphic, the group's alpha on the subtree
    button->interactable = false;
    items = UiSystem::Get().BuildDrawList();
    Color disabled = button->colors.disabledColor;
    EXPECT_EQ(items[1].color, Color(disabled.r, disabled.g, disabled.b, disabled.a * 0.5f));
    EXPECT_EQ(items[2].color, Color(1, 1, 1, 0.5f)) << "the label is not the tinted graphic";
    EXPECT_EQ(items[0].color, back->color);

    // corners in screen pixels: the back panel spans canvas 340..740 x 760..1160
    EXPECT_FLOAT_EQ(items[0].pixelsPerUnit, 0.5f);
    EXPECT_EQ(items[0].screenCorners[0], Vector2(170, 960 - 380));
    EXPECT_EQ(items[0].screenCorners[2], Vector2(370, 960 - 580));
    // and the topmost item under a point is what the event system hits
    EXPECT_EQ(events().Raycast({270, 480})->graphic,
              label);  // the button's centre, canvas (540, 960)
}

TEST_F(UiSystemTest, ComponentChangesAreSeenAtOnce) {
    // The walks cache each element's UI components; adding and removing them
    // in any order must never leave a stale one behind.
    Image* image = Picture("Face", root(), {540, 960}, {100, 100});
    GameObject* face = image->gameObject();
    auto graphicAt = [&] {
        auto hit = events().Raycast(Screen(540, 960));
        return hit ? static_cast<const Graphic*>(hit->graphic) : nullptr;
    };
    EXPECT_EQ(graphicAt(), image);
    world.Destroy(image);  // gone at the end of the frame, ignored from now on
    EXPECT_EQ(graphicAt(), nullptr);
    Text* text = face->AddComponent<Text>();
    EXPECT_EQ(graphicAt(), text);
    world.Frame(1.0 / 60);
    EXPECT_EQ(graphicAt(), text);
    // removed and replaced before anyone looks: same count, new last component
    world.DestroyImmediate(text);
    Image* again = face->AddComponent<Image>();
    EXPECT_EQ(graphicAt(), again);
    EXPECT_EQ(EventSystem::ControlOf(face), nullptr);
    Button* button = face->AddComponent<Button>();
    EXPECT_EQ(EventSystem::ControlOf(face), button);
}

}  // namespace
