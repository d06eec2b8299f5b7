/*
 * Checks the strip of five circles that shows where a level stands in its cycle, with the boss
 * last. The fixture tests load a level and then read the live panel through its static instance,
 * so Load has to come before a read. The rules test calls the panel's static index functions
 * directly and needs no scene.
 */
#include "race/level_structure_panel.h"

#include <gtest/gtest.h>

#include "core/remote_config_manager.h"
#include "engine/tween/tweens.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "race_fixture.h"

using race_test::RaceFixture;

namespace {

class LevelStripTest : public RaceFixture {
  protected:
    struct Circle {
        std::string sprite;
        float size;
        bool pulsing;
    };
    // Follows the layout's child order, so index 0 is the first level of the cycle and index 4 the
    // boss. A running tween on the circle's transform counts as pulsing.
    std::vector<Circle> Circles() {
        std::vector<Circle> out;
        for (engine::Transform* t :
             LevelStructurePanel::instance->structureLayout->transform()->children())
            out.push_back({t->gameObject()->GetComponent<engine::Image>()->sprite,
                           t->gameObject()->GetComponent<engine::RectTransform>()->sizeDelta().x,
                           engine::Tweens::IsTweening(t)});
        return out;
    }
    const std::array<std::string, 5>& Sprites() {
        return LevelStructurePanel::instance->structureSprites;
    }
};

TEST_F(LevelStripTest, LevelSevenIsTheSecondOfItsFiveWithTheBossAhead) {
    Load(7);
    // The slider counts gaps between circles, not circles: position 2 of 5 gives (2 - 1) / (5 - 1)
    // = 0.25.
    EXPECT_FLOAT_EQ(LevelStructurePanel::instance->structureSlider->value(), 0.25f);
    std::vector<Circle> c = Circles();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].sprite, Sprites()[2]);  // done
    EXPECT_EQ(c[1].sprite, Sprites()[1]);  // current
    EXPECT_TRUE(c[1].pulsing);
    EXPECT_EQ(c[2].sprite, Sprites()[4]);
    EXPECT_EQ(c[3].sprite, Sprites()[4]);
    EXPECT_EQ(c[4].sprite, "BossSprites/Boss7");  // the upcoming boss: the car it offers
    EXPECT_FLOAT_EQ(c[4].size, 160.0f);
    for (int i : {0, 2, 3, 4}) EXPECT_FALSE(c[i].pulsing) << i;
    EXPECT_TRUE(
        LevelStructurePanel::instance->transform()->GetChild(0)->gameObject()->activeSelf());
}

TEST_F(LevelStripTest, LevelTenIsOnTheBossCircle) {
    Load(10);
    EXPECT_FLOAT_EQ(LevelStructurePanel::instance->structureSlider->value(), 1.0f);
    std::vector<Circle> c = Circles();
    ASSERT_EQ(c.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i].sprite, Sprites()[2]) << i;
    // Levels 6 to 10 share a cycle, so this is the picture level 7 showed; being current adds the
    // pulse but does not swap in Sprites()[1].
    EXPECT_EQ(c[4].sprite, "BossSprites/Boss7");
    EXPECT_TRUE(c[4].pulsing);
    EXPECT_FLOAT_EQ(c[4].size, 160.0f);
}

TEST_F(LevelStripTest, CirclesSpanTheStripEndToEnd) {
    Load(7);
    auto* layout = LevelStructurePanel::instance->structureLayout;
    const float first = 110.0f;  // a level circle; the boss circle is 160 wide
    EXPECT_FLOAT_EQ(layout->padding.left, -55.0f);
    EXPECT_FLOAT_EQ(layout->padding.right, -55.0f);
    const float width = layout->gameObject()->GetComponent<engine::RectTransform>()->size().x;
    // Half a level circle (55), three whole ones (330), half the boss (80) and four gaps add up to
    // the width, which puts the outer centres on the strip's ends.
    EXPECT_FLOAT_EQ(layout->spacing, (width - 55.0f - 80.0f - 3.0f * first) / 4.0f);
}

TEST(LevelStripRules, BossPictureOffsetRisesWithEachCycleOfLevels) {
    // With cycles counted from 0, level 6 is in cycle 1 (6 + 1 = 7) and level 45 in cycle 8 (6 + 8
    // = 14). From level 46, cycle 9, the offset is 9 (9 + 9 = 18), and level 200 gets no more than
    // level 56.
    struct Case {
        int level, index;
    } cases[] = {{5, 0}, {6, 7}, {11, 8}, {45, 14}, {46, 18}, {56, 20}, {200, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(LevelStructurePanel::BossPictureIndex(c.level, 5), c.index) << c.level;
    // Positions run from 1 to the cycle length, never 0: (10 - 1) % 5 + 1 = 5.
    EXPECT_EQ(LevelStructurePanel::CyclePosition(7, 5), 2);
    EXPECT_EQ(LevelStructurePanel::CyclePosition(10, 5), 5);
    EXPECT_EQ(LevelStructurePanel::CyclePosition(6, 3), 3);
}

TEST_F(LevelStripTest, FromLevelSixtyOneTheBossCarPicturesAreSwitchedOff) {
    Load(61);
    EXPECT_FALSE(RemoteConfigManager::instance->levelStructerShowCar);
    Load(60);  // a fresh table: the switch is on again below the threshold
    EXPECT_TRUE(RemoteConfigManager::instance->levelStructerShowCar);
}

}  // namespace
