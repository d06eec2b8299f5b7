// The main canvas's reference resolution by the screen's shape.
#include "controls/hazards/ui_scaler.h"

#include "engine/device/device.h"
#include "engine/ui/canvas_scaler.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

// SetScreen changes device state shared by the whole test program, so the last size a test sets
// would carry over into the next one. TearDown puts 540 x 1170 back before the base fixture tears
// down.
class UIScalerTest : public HazardsFixture {
  protected:
    void TearDown() override {
        engine::Device::SetScreen(540, 1170, 96.0f);
        HazardsFixture::TearDown();
    }
};

TEST_F(UIScalerTest, MainCanvasTakesTheBandOfTheScreen) {
    struct Case {
        int w, h;
        engine::Vector2 expected;
    } cases[] = {{1080, 2340, {1242, 2688}}, {1440, 3200, {1080, 1920}}};
    for (const Case& c : cases) {
        // The shape is set before Load, so the scaler meets it as the scene starts. The
        // height-to-width ratios are close, 2.17 and 2.22, yet they expect different resolutions.
        engine::Device::SetScreen(c.w, c.h, 400.0f);
        Load(1);
        GameObject* canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(UIScaler::instance, nullptr);
        EXPECT_EQ(UIScaler::instance->gameObject(), canvas);
        const engine::Vector2 r =
            canvas->GetComponent<engine::CanvasScaler>()->referenceResolution();
        EXPECT_EQ(r.x, c.expected.x) << c.w << " x " << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << " x " << c.h;
    }
}

}  // namespace
}  // namespace hazards_test
