#include "garage/upgrade_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace upgrade_rules;

TEST(UpgradeRulesTest, PricesRiseByTheCoefficientPerLevel) {
    struct Row {
        int base, coefficient, level, price;
    } rows[] = {
        {50, 40, 0, 50},      {50, 40, 1, 90},     {50, 40, 2, 130},     // engine defaults
        {550, 500, 0, 550},   {550, 500, 1, 1050}, {550, 500, 2, 1550},  // gearbox defaults
        {150, 200, 14, 2950},                                            // cooler, last level
        {0, 0, 7, 0},                                                    // a free remote price
    };
    for (const Row& r : rows)
        EXPECT_EQ(Price(r.base, r.coefficient, r.level), r.price)
            << r.base << " + " << r.coefficient << " x " << r.level;
}

TEST(UpgradeRulesTest, BrakeAndAccelerationStepEveryTenLevels) {
    struct Row {
        int level;
        float brake, torque;
    } rows[] = {{0, 0.3f, 0}, {9, 0.3f, 0}, {10, 1.3f, 1}, {19, 1.3f, 1}, {20, 2.3f, 2}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(BrakeForce(r.level), r.brake) << "level " << r.level;
        EXPECT_FLOAT_EQ(AccelerationBonus(r.level), r.torque) << "level " << r.level;
    }
}

TEST(UpgradeRulesTest, CoolerPercentRoundsHalvesToEvenThenUpToAMultipleOfFive) {
    struct Row {
        float amount;
        int level;
        float base;
        int percent;
    } rows[] = {
        {0.25f, 0, 5.0f, 5},   {0.25f, 1, 5.0f, 10}, {0.25f, 2, 5.0f, 15},  // the defaults
        {0.25f, 14, 5.0f, 75}, {0.3f, 0, 5.0f, 10},                         // 6 % is raised to 10 %
        {0.21f, 0, 2.0f, 10},  // exactly 10.5 %: the even 10 (rounding halves up gives 15)
        {0.21f, 1, 2.0f, 25},  // 21 % is raised to 25 %
        {0.25f, 0, 0.0f, 0},   // no base time: nothing to show rather than a wild number
    };
    for (const Row& r : rows)
        EXPECT_EQ(CoolerPercent(r.amount, r.level, r.base), r.percent)
            << r.amount << " s x (" << r.level << " + 1) over " << r.base << " s";
}

TEST(UpgradeRulesTest, NitroCaptionIsTheShortestFormOfTheFloat) {
    EXPECT_EQ(NitroCaption(NitroSeconds(1)), "+0.4");
    EXPECT_EQ(NitroCaption(NitroSeconds(2)), "+0.8");
    EXPECT_EQ(NitroCaption(NitroSeconds(3)), "+1.2");
    EXPECT_EQ(NitroCaption(NitroSeconds(5)), "+2");
    EXPECT_EQ(NitroCaption(NitroSeconds(0)), "+0");
    EXPECT_EQ(LevelCaption(3), "3%");
}

TEST(UpgradeRulesTest, MaximaCompareTheCarsCeilingStrictlyExceptTheShopsNitro) {
    // 150 + 10 levels x 7 = 220 is not past 220; 11 levels are.
    EXPECT_FALSE(EngineAtMaximum(true, 150.0f, 220.0f, 10));
    EXPECT_TRUE(EngineAtMaximum(true, 150.0f, 220.0f, 11));
    // Without the newer shop only the level counts, whatever the car.
    EXPECT_FALSE(EngineAtMaximum(false, 150.0f, 0.0f, 19));
    EXPECT_TRUE(EngineAtMaximum(false, 150.0f, 0.0f, 20));
    // 5 nitro levels are exactly 2 s: at the ceiling the tile still sells, the shop does not.
    EXPECT_FALSE(NitroAtMaximum(0.0f, 2.0f, 5, false));
    EXPECT_TRUE(NitroAtMaximum(0.0f, 2.0f, 5, true));
    EXPECT_TRUE(NitroAtMaximum(0.0f, 2.0f, 6, false));
    EXPECT_FALSE(SpeedOfGearAtMaximum(1.2f, 1.8f, 9));
    EXPECT_TRUE(SpeedOfGearAtMaximum(1.2f, 1.8f, 11));
    EXPECT_FALSE(TransmissionAtMaximum(2));
    EXPECT_TRUE(TransmissionAtMaximum(3));
    EXPECT_TRUE(CoolerAtMaximum(15));
}

}  // namespace
