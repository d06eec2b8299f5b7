// The main canvas's reference resolution by the screen's shape.
#include "controls/hazards/ui_scaler.h"

#include "engine/device/device.h"
#include "engine/ui/canvas_scaler.h"
#include "hazards_fixture.h"

namespace hazards_test {
namespace {

TEST(UIScalerBands, ReferenceResolutionByAspect) {
    const engine::Vector2 scene{1080, 1920};
    struct Case {
        int w, h;
        engine::Vector2 expected;
    } cases[] = {
        {1536, 2048, {2048, 2732}},                              // 1.33, a tablet
        {1000, 1349, {2048, 2732}}, {1000, 1350, {1920, 3072}},  // each band starts at its bound
        {1080, 1620, {1920, 3072}}, {1000, 1620, {1404, 2496}},
        {1080, 1920, {1404, 2496}},                              // 1.78
        {1000, 1800, {1242, 2688}}, {1080, 2340, {1242, 2688}},  // 2.17
        {1000, 2199, {1242, 2688}}, {1000, 2200, scene},
        {1440, 3200, scene},                            // 2.22 keeps the scene's value
        {0, 1920, scene},                               // no screen yet
        {1920, 1080, scene},        {800, 600, scene},  // landscape windows keep the scene's layout
        {1000, 1000, {2048, 2732}},                     // square: the first band
    };
    for (const Case& c : cases) {
        const engine::Vector2 r = UIScaler::ReferenceResolutionFor(c.w, c.h, scene);
        EXPECT_EQ(r.x, c.expected.x) << c.w << " x " << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << " x " << c.h;
    }
}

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
