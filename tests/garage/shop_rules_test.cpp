// The catalogue rules of the car shop: the epic cars' claim levels against
// their fixed labels, the pages, and the random purchase's shuffle.
#include "garage/shop_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/math/random.h"

namespace {

TEST(ShopRules, EpicCarsAreClaimableByTheBossDensityWhileTheirLabelsStayFixed) {
    struct Case {
        int car, level, density;
        bool owned, ready;
        const char* label;
    } cases[] = {
        {6, 5, 5, false, false, "5"},  // the label reads 5, yet level 5 is one short
        {6, 6, 5, false, true, "5"},   // d x 1 + 1
        {6, 6, 5, true, false, "5"},   // owned: nothing to claim
        {6, 4, 3, false, true, "5"},   // the label does not follow the density
        {20, 60, 5, false, false, "60"}, {20, 61, 5, false, true, "60"},  // the twelfth epic car
        {18, 51, 5, false, true, "50"},  // the tenth: 18 follows 14 in the table
        {15, 99, 5, false, false, ""},   // a unique car is never an epic claim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car << " level " << c.level);
        EXPECT_EQ(shop_rules::EpicReady(c.car, c.level, c.density, c.owned), c.ready);
        EXPECT_EQ(shop_rules::EpicLevelLabel(c.car), c.label);
    }
}

TEST(ShopRules, EveryShopCarHasOnePageAndEveryUniqueCarItsOwnCounterAndAd) {
    int perPage[3] = {0, 0, 0};
    for (int car = 0; car < shop_rules::kCarCount; ++car) {
        const int c = shop_rules::CategoryOf(car);
        if (car >= 33) {
            EXPECT_EQ(c, -1) << car;  // the special and chase cars are on no page
            continue;
        }
        ASSERT_GE(c, 0) << car;
        ++perPage[c];
        EXPECT_EQ(shop_rules::IsRandomCandidate(car), c == shop_rules::kRare) << car;
    }
    EXPECT_EQ(perPage[0], 12);
    EXPECT_EQ(perPage[1], 12);
    EXPECT_EQ(perPage[2], 9);
    std::set<int> counters, ads;
    for (const shop_rules::UniqueCar& u : shop_rules::UniqueCars()) {
        counters.insert(u.counter);
        ads.insert(static_cast<int>(u.ad));
        EXPECT_EQ(shop_rules::UniqueOfAd(u.ad), &u);
    }
    EXPECT_EQ(counters.size(), 9u);
    EXPECT_EQ(ads.size(), 9u);
    EXPECT_EQ(shop_rules::UniqueOf(29)->counter, 1);
    EXPECT_EQ(shop_rules::UniqueOf(29)->ad, AdManager::RewardedAdsType::GET_UNIQCAR);
    EXPECT_EQ(shop_rules::UniqueOf(32)->ad, AdManager::RewardedAdsType::GET_UNIQCAR9);
}

// j is drawn below i, never equal to it: the last car of the list always
// moves, and a single car stays. A shuffle that draws j up to i would let it stay.
TEST(ShopRules, TheShuffleAlwaysMovesTheLastCandidateAndKeepsASingleOne) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        engine::Random::InitState(seed);
        std::vector<int> a = {0, 3, 22, 25};
        shop_rules::Shuffle(a);
        EXPECT_NE(a.back(), 25) << "seed " << seed;
        EXPECT_EQ(std::multiset<int>(a.begin(), a.end()), (std::multiset<int>{0, 3, 22, 25}));
    }
    std::vector<int> one = {4};
    shop_rules::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

}  // namespace
