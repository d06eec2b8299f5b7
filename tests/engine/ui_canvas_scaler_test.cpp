/*
 * Checks how a canvas scaler turns a screen size in pixels into a scale factor, and how the canvas
 * uses that factor to size itself and convert points. The tests share one scaler on the fixture's
 * canvas, change it through its setters and read the effect mostly from the canvas. Expected
 * factors compare the screen with a reference of 1080 x 1920 units.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_fixture.h"

using namespace engine;
using engine::test::UiFixture;

namespace {

class CanvasScalerTest : public UiFixture {
  protected:
    // Runs after the base class is constructed, so canvas already exists when the scaler is added.
    CanvasScaler* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
};

TEST_F(CanvasScalerTest, ScaleWithScreenSizeBlendsWidthAndHeight) {
    struct Case {
        float match;
        Vector2 screen;
        float factor;
    };
    // clang-format off
    const Case cases[] = {
        {0.0f, {1080, 1920}, 1.0f},
        {0.0f, {540, 960}, 0.5f},
        {0.0f, {540, 1170}, 0.5f},   // the default window, following the width
        {1.0f, {540, 1170}, 0.609375f},
        {0.0f, {2160, 1920}, 2.0f},
        {1.0f, {2160, 1920}, 1.0f},
        {0.5f, {2160, 960}, 1.0f},   // twice as wide, half as tall: the logarithmic blend cancels
        {0.5f, {1080, 3840}, 1.41421356f},
        {0.25f, {4320, 1920}, 2.82842712f},  // 2^(0.75 * 2)
    };
    // clang-format on
    for (const Case& c : cases) {
        // One scaler serves every row, so the match value is set anew each time. At 0 only the
        // width counts and at 1 only the height: 540 x 1170 gives 540 / 1080 = 0.5 or 1170 / 1920
        // = 0.609375.
        scaler->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.match << " " << c.screen.x << "x" << c.screen.y;
        Vector2 units = canvas->SizeFor(c.screen);
        EXPECT_NEAR(units.x * c.factor, c.screen.x, 1e-2f);
        EXPECT_NEAR(units.y * c.factor, c.screen.y, 1e-2f);
    }
}

// Expand keeps the whole reference rectangle on screen: a landscape window
// follows its height, a tall phone its width, whatever matchWidthOrHeight says.
TEST_F(CanvasScalerTest, ExpandTakesTheSmallerFactor) {
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    // A match of 1 would give 540 x 1170 the height factor 0.609375, so the 0.5 expected below
    // shows that Expand ignores it.
    scaler->SetMatchWidthOrHeight(1.0f);
    struct Case {
        Vector2 screen;
        float factor;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5625f},  // landscape: 1080 / 1920
        {{800, 600}, 0.3125f},
        {{540, 1170}, 0.5f},  // taller than the reference: the width
        {{1080, 1920}, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.factor, 1e-5f)
            << c.screen.x << "x" << c.screen.y;
        Vector2 units = canvas->SizeFor(c.screen);
        EXPECT_GE(units.x, 1080 - 1e-2f);
        EXPECT_GE(units.y, 1920 - 1e-2f);
    }
}

TEST_F(CanvasScalerTest, ConstantPixelSizeAndTheFallbacks) {
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactorFor({540, 1170}), 1.5f);
    EXPECT_FLOAT_EQ(canvas->ScaleFactorFor({4000, 100}), 1.5f);
    scaler->SetEnabled(false);  // a disabled scaler leaves canvas units equal to pixels
    EXPECT_FLOAT_EQ(canvas->ScaleFactorFor({540, 1170}), 1.0f);
}

TEST_F(CanvasScalerTest, CanvasAndScreenPointsRoundTrip) {
    scaler->SetReferenceResolution({1080, 1920});
    // Half the reference on both axes gives factor 0.5, so canvas (100, 200) lies 50 pixels from
    // the left and 100 from the bottom, which is y = 960 - 100 = 860 from the top.
    UiSystem::Get().SetScreenSize({540, 960});
    // canvas origin bottom-left, screen origin top-left
    Vector2 s = canvas->CanvasToScreen({100, 200});
    EXPECT_NEAR(s.x, 50, 1e-4f);
    EXPECT_NEAR(s.y, 860, 1e-4f);
    Vector2 back = canvas->ScreenToCanvas(s);
    EXPECT_NEAR(back.x, 100, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
}

TEST_F(CanvasScalerTest, BadSettingsAreRefusedWithAnError) {
    LogCapture log;
    scaler->SetReferenceResolution({0, 1920});
    scaler->SetScaleFactor(-1);
    UiSystem::Get().SetScreenSize({1080, 0});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "reference resolution 0x1920 must be above 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scale factor -1 must be above 0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "screen size 1080x0 must be above 0"));
    // Refused calls leave the earlier values in place.
    EXPECT_EQ(scaler->referenceResolution(), Vector2(1080, 1920));
    EXPECT_EQ(UiSystem::Get().screenSize(), Vector2(1080, 1920));
    // An out-of-range match value is clamped, not refused: 3 becomes 1.
    scaler->SetMatchWidthOrHeight(3);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight(), 1.0f);
}

}  // namespace
