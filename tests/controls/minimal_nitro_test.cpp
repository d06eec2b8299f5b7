// MinimalNitro and NitroLocked: the minimal layout of both switch variants and
// of the lock icon, applied on the first frame only when the remote asks for it.
#include "controls/nitro/minimal_nitro.h"

#include "controls/nitro/nitro_locked.h"
#include "engine/core/transform.h"
#include "nitro_fixture.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Children are addressed by index, so these tests depend on the order in which the switch's
// children are built. Reordering them makes the checks read the wrong part.
RectTransform* Part(engine::GameObject* sw, int index) {
    return sw->transform()->GetChild(index)->gameObject()->GetComponent<RectTransform>();
}
RectTransform* RectOf(engine::GameObject* go) {
    return go->GetComponent<RectTransform>();
}

class MinimalNitroTest : public nitro_test::NitroMenuFixture {};

// The remote value is set before Load because the layout is applied on the first frame. Both
// switch variants must end up with identical numbers, so one loop checks them against the same
// values.
TEST_F(MinimalNitroTest, TheMinimalLayoutRearrangesBothSwitchesAndTheLock) {
    Remote(R"({"minimal_Nitro_active": true})");
    GameplayNitroPanel& p = Load(4, 1.0f);
    for (engine::GameObject* sw : {p.classicSwitch, p.newStyleSwitch}) {
        SCOPED_TRACE(sw->name);
        EXPECT_EQ(nitro_test::SpriteOf(sw), "New_Nos/NitroFull");
        // Parts 1 and 2 lose just their Image component's drawing; the test does not expect the
        // objects themselves to be deactivated.
        EXPECT_FALSE(Part(sw, 1)->gameObject()->GetComponent<engine::Image>()->enabled());
        EXPECT_FALSE(Part(sw, 2)->gameObject()->GetComponent<engine::Image>()->enabled());
        EXPECT_EQ(RectOf(sw)->sizeDelta(), (Vector2{256, 224}));
        EXPECT_EQ(RectOf(sw)->anchoredPosition(), (Vector2{-128, 92}));
        EXPECT_EQ(Part(sw, 3)->anchoredPosition(), (Vector2{-187, 148}));
        EXPECT_EQ(Part(sw, 3)->sizeDelta(), (Vector2{50, 50}));
        EXPECT_EQ(Part(sw, 4)->anchoredPosition(), (Vector2{-79, 132}));
        EXPECT_EQ(Part(sw, 0)->offsetMin(), (Vector2{0, -39}));
    }
    EXPECT_EQ(nitro_test::SpriteOf(p.nitroLock), "New_Nos/NitroLocked");
    // The lock takes the same size and position values as the two switches, so these numbers must
    // change together with those in the loop.
    EXPECT_EQ(RectOf(p.nitroLock)->sizeDelta(), (Vector2{256, 224}));
    EXPECT_EQ(RectOf(p.nitroLock)->anchoredPosition(), (Vector2{-128, 92}));
}

// No remote value is given here, so this covers the default. The two variants start with different
// sprites, NitroOff1 and NitroOff, which shows that neither was replaced by the shared NitroFull.
TEST_F(MinimalNitroTest, WithoutTheRemoteTheBuiltLayoutStays) {
    GameplayNitroPanel& p = Load(4, 1.0f);
    EXPECT_EQ(nitro_test::SpriteOf(p.classicSwitch), "Other/NitroOff1");
    EXPECT_EQ(nitro_test::SpriteOf(p.newStyleSwitch), "Other/NitroOff");
    EXPECT_TRUE(Part(p.classicSwitch, 1)->gameObject()->GetComponent<engine::Image>()->enabled());
    EXPECT_EQ(nitro_test::SpriteOf(p.nitroLock), "UI/Lock");
}

}  // namespace
