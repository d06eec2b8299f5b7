#include "core/canvas_reference.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasReference, ReferenceResolutionByScreenShape) {
    const engine::Vector2 scene{1080, 1920};
    struct Case {
        int w, h;
        engine::Vector2 expected;
    } cases[] = {
        {1536, 2048, {2048, 2732}},                              // 1.33, a tablet
        {1000, 1349, {2048, 2732}}, {1000, 1350, {1920, 3072}},  // each band starts at its bound
        {1080, 1620, {1920, 3072}}, {1000, 1620, {1404, 2496}},
        {1080, 1920, {1404, 2496}},  // 1.78
        {1000, 1799, {1404, 2496}}, {1000, 1800, {1242, 2688}},
        {1080, 2340, {1242, 2688}},  // 2.17
        {1000, 2199, {1242, 2688}}, {1000, 2200, scene},
        {1440, 3200, scene},                            // 2.22 keeps the scene's value
        {0, 1920, scene},           {1080, 0, scene},   // no screen yet
        {1920, 1080, scene},        {800, 600, scene},  // landscape windows keep the scene's layout
        {1000, 1000, {2048, 2732}},                     // square: the first band
    };
    for (const Case& c : cases) {
        const engine::Vector2 r = canvas_reference::ForScreen(c.w, c.h, scene);
        EXPECT_EQ(r.x, c.expected.x) << c.w << " x " << c.h;
        EXPECT_EQ(r.y, c.expected.y) << c.w << " x " << c.h;
    }
}

}  // namespace
