/*
 * Decides which page a car belongs to, when an epic car can be claimed and where a unique car's ad
 * count is kept. The assignment of cars rests on two index ranges and two fixed tables, while
 * level, ownership and counts come from the caller or GameManager. For a unique car, callers first
 * find its row and then pass the row's counter to UniqueAds or SetUniqueAds.
 */
#include "garage/shop_rules.h"

#include <array>

#include "core/game_manager.h"

namespace shop_rules {

namespace {

using Ads = AdManager::RewardedAdsType;

struct EpicCar {
    int car;
    std::string_view label;
};

// The order matters: a row's position is the rank EpicReady multiplies, so inserting a row raises
// the threshold of every row after it. The labels are plain text and do not follow that
// calculation.
constexpr std::array<EpicCar, 12> kEpicCars = {{{6, "5"},
                                                {7, "10"},
                                                {8, "15"},
                                                {9, "20"},
                                                {10, "25"},
                                                {11, "30"},
                                                {12, "35"},
                                                {13, "40"},
                                                {14, "45"},
                                                {18, "50"},
                                                {19, "55"},
                                                {20, "60"}}};

}  // namespace

// Returns -1 for a car in none of the groups, such as 33.
int CategoryOf(int carIndex) {
    if (IsRandomCandidate(carIndex)) return kRare;
    if (EpicRank(carIndex) > 0) return kEpic;
    if (UniqueOf(carIndex)) return kUnique;
    return -1;
}

bool IsRandomCandidate(int carIndex) {
    return (carIndex >= 0 && carIndex < 6) || (carIndex >= 21 && carIndex <= 26);
}

// Ranks start at 1 so that 0 can mean "not epic". The car numbers have a gap, so car 18 directly
// follows 14 and ranks tenth.
int EpicRank(int carIndex) {
    for (size_t k = 0; k < kEpicCars.size(); ++k)
        if (kEpicCars[k].car == carIndex) return static_cast<int>(k) + 1;
    return 0;
}

std::string_view EpicLevelLabel(int carIndex) {
    const int k = EpicRank(carIndex);
    return k > 0 ? kEpicCars[k - 1].label : std::string_view{};
}

// With a density of 5, car 7 has rank 2 and becomes ready at level 5 * 2 + 1 = 11.
bool EpicReady(int carIndex, int level, int bossLevelDensity, bool owned) {
    const int k = EpicRank(carIndex);
    return k > 0 && !owned && level >= bossLevelDensity * k + 1;
}

// Built on first use and constant afterwards, so the row pointers handed out by UniqueOf and
// UniqueOfAd stay valid. Renumbering a counter would attach stored progress to another car.
const std::vector<UniqueCar>& UniqueCars() {
    static const std::vector<UniqueCar> cars = {
        {29, 1, Ads::GET_UNIQCAR, "ShopItem.Unicready29"},
        {27, 2, Ads::GET_UNIQCAR2, "ShopItem.Unicready27"},
        {28, 3, Ads::GET_UNIQCAR3, "ShopItem.Unicready28"},
        {15, 4, Ads::GET_UNIQCAR4, "ShopItem.Unicready15"},
        {16, 5, Ads::GET_UNIQCAR5, "ShopItem.Unicready16"},
        {17, 6, Ads::GET_UNIQCAR6, "ShopItem.Unicready17"},
        {30, 7, Ads::GET_UNIQCAR7, "ShopItem.Unicready30"},
        {31, 8, Ads::GET_UNIQCAR8, "ShopItem.Unicready31"},
        {32, 9, Ads::GET_UNIQCAR9, "ShopItem.Unicready32"},
    };
    return cars;
}

const UniqueCar* UniqueOf(int carIndex) {
    for (const UniqueCar& u : UniqueCars())
        if (u.car == carIndex) return &u;
    return nullptr;
}

// Null for a rewarded ad that belongs to no unique car, such as GET_CAR_ON_SHOP.
const UniqueCar* UniqueOfAd(AdManager::RewardedAdsType ad) {
    for (const UniqueCar& u : UniqueCars())
        if (u.ad == ad) return &u;
    return nullptr;
}

// An unknown slot reads as 0, and SetUniqueAds ignores it; both switches must cover the same
// slots.
int UniqueAds(int counter) {
    switch (counter) {
        case 1:
            return GameManager::Uniq1();
        case 2:
            return GameManager::Uniq2();
        case 3:
            return GameManager::Uniq3();
        case 4:
            return GameManager::Uniq4();
        case 5:
            return GameManager::Uniq5();
        case 6:
            return GameManager::Uniq6();
        case 7:
            return GameManager::Uniq7();
        case 8:
            return GameManager::Uniq8();
        case 9:
            return GameManager::Uniq9();
        default:
            return 0;
    }
}

void SetUniqueAds(int counter, int value) {
    switch (counter) {
        case 1:
            GameManager::SetUniq1(value);
            return;
        case 2:
            GameManager::SetUniq2(value);
            return;
        case 3:
            GameManager::SetUniq3(value);
            return;
        case 4:
            GameManager::SetUniq4(value);
            return;
        case 5:
            GameManager::SetUniq5(value);
            return;
        case 6:
            GameManager::SetUniq6(value);
            return;
        case 7:
            GameManager::SetUniq7(value);
            return;
        case 8:
            GameManager::SetUniq8(value);
            return;
        case 9:
            GameManager::SetUniq9(value);
            return;
        default:
            return;
    }
}

}  // namespace shop_rules
