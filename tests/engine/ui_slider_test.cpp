/*
 * Checks a slider's value rules and their link to the screen: clamping, rounding, change events,
 * the layout of fill and handle, and pointer input. SetUp builds one slider whose listener appends
 * to a shared list, and the tests set values or send pointer events, then compare the value, that
 * list or the world corners. Expected numbers rest on a default range of 0 to 1 unless a test sets
 * another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class SliderTest : public UiFixture {
  protected:
    // A 400 x 40 track at canvas x 340..740, y 180..220, with a fill area
    // stretched over it holding the fill, and a handle area for the handle.
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        Image* track = Picture("Progress", root(), {540, 200}, {400, 40});
        slider = track->gameObject()->AddComponent<Slider>();
        RectTransform* area = RectTransform::Create("Fill Area", track->gameObject());
        // Anchored to both corners of the track with no extra size, the area has the track's own
        // rectangle, so the full range maps onto x 340..740.
        area->SetAnchors({0, 0}, {1, 1});
        area->SetSizeDelta({0, 0});
        fill = RectTransform::Create("Fill", area->gameObject());
        fill->SetSizeDelta({0, 0});
        handle = RectTransform::Create("Handle", area->gameObject());
        handle->SetSizeDelta({20, 0});
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        // Added last, so nothing from the setup above can appear in the list the tests compare.
        slider->onValueChanged.AddListener("ProgressBarHandle.Changed",
                                           [this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, ValuesAreClampedAndRounded) {
    slider->SetMinValue(-2);
    slider->SetMaxValue(8);
    struct Case {
        bool whole;
        float set, expected;
    };
    // clang-format off
    const Case cases[] = {
        {false, 3.25f, 3.25f}, {false, 9.0f, 8.0f}, {false, -5.0f, -2.0f},
        {true, 3.5f, 4.0f},   // halves go to the even neighbour
        {true, 2.5f, 2.0f},   {true, 2.6f, 3.0f}, {true, 100.0f, 8.0f},
    };
    // clang-format on
    for (const Case& c : cases) {
        // The mode is set before the value because SetValue rounds by the mode in force: 3.5 stays
        // 3.5 without it and becomes 4 with it.
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
}

TEST_F(SliderTest, OnValueChangedFiresOncePerChange) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(2.0f);  // clamps to 1
    slider->SetValue(3.0f);  // still 1: no change
    // Stored silently, so 0.2 is missing from the expected list.
    slider->SetValueWithoutNotify(0.2f);
    slider->SetMaxValue(0.1f);  // the value no longer fits: clamped, and that is a change
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.1f}));
}

TEST_F(SliderTest, FillAndHandleFollowTheValue) {
    slider->SetValue(0.25f);
    // A quarter of the 400 wide track is 100, so the fill's right edge is at 340 + 100 = 440.
    EXPECT_NEAR(fill->GetWorldCorners()[2].x, 440, 1e-3f);
    EXPECT_NEAR(fill->GetWorldCorners()[0].x, 340, 1e-3f);
    EXPECT_NEAR(handle->position().x, 440, 1e-3f);
    // The same quarter is now measured from the right end: 740 - 100 = 640.
    slider->SetDirection(Slider::Direction::RightToLeft);
    EXPECT_NEAR(fill->GetWorldCorners()[0].x, 640, 1e-3f);
    EXPECT_NEAR(fill->GetWorldCorners()[2].x, 740, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
    slider->SetMaxValue(10);
    // (440 - 340) / 400 is 0.25, and 0.25 of the range 0..10 is 2.5.
    events().PointerDown(Screen(440, 200));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-4f);
    events().PointerMove(Screen(9999, 200));  // dragged beyond the end
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
    events().PointerUp(Screen(9999, 200));
    // The press and the drag each add one change; raising the maximum and releasing at the same
    // point add none.
    ASSERT_EQ(changes.size(), 2u);

    slider->interactable = false;  // a display bar ignores the pointer
    // This is the low end of the track, so a press that counted would set 0.
    events().PointerDown(Screen(340, 200));
    EXPECT_FLOAT_EQ(slider->value(), 10.0f);
}

TEST_F(SliderTest, NotANumberIsRefused) {
    slider->SetValue(0.4f);
    LogCapture log;
    // NaN compares false with both bounds, so it needs a check of its own; the old value must
    // survive.
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Slider 'Canvas/Progress': value is not a number"));
}

}  // namespace
