#pragma once
// The car catalogue as the shop sees it: which page a car sits on, which cars
// the random purchase may give, when an epic car may be claimed, and which
// profile counter and ad placement belong to each unique car.
#include <string_view>
#include <vector>

#include "engine/math/random.h"
#include "services/ad_manager.h"

namespace shop_rules {

inline constexpr int kCarCount = 35;
inline constexpr int kSpecialCar = 33;  // the special car: never re-dresses the road
inline constexpr int kUniqueAdsNeeded = 3;

enum Category { kRare = 0, kEpic = 1, kUnique = 2 };

// The page of car `carIndex` (kRare, kEpic, kUnique), or -1 for the special and chase cars.
int CategoryOf(int carIndex);
// Rare cars the random purchase draws from: 0 to 5 and 21 to 26.
bool IsRandomCandidate(int carIndex);

// The epic car's place k (1..12) in the epic table, or 0 for any other car.
int EpicRank(int carIndex);
// The level label of an epic car: a fixed literal that does not follow the boss density.
std::string_view EpicLevelLabel(int carIndex);
// The k-th epic car may be claimed once `level` >= density x k + 1 and it is not owned.
bool EpicReady(int carIndex, int level, int bossLevelDensity, bool owned);

struct UniqueCar {
    int car;
    int counter;  // 1..9: the profile's Uniq<counter>
    AdManager::RewardedAdsType ad;
    const char* rewardOperation;  // the reward's name as the ad facade lists it
};
// The unique car's row, or null for any other car.
const UniqueCar* UniqueOf(int carIndex);
// The row of placement `ad` (GET_UNIQCAR ... GET_UNIQCAR9), or null.
const UniqueCar* UniqueOfAd(AdManager::RewardedAdsType ad);
const std::vector<UniqueCar>& UniqueCars();
// The profile's ad count of unique counter `counter` (1..9).
int UniqueAds(int counter);
void SetUniqueAds(int counter, int value);

// The random purchase's shuffle: for i from 0 to n - 1, j drawn from [0, i)
// (0 when i is 0), A[i] and A[j] swapped. Kept as it was written, so the same
// seed gives the same prize: the last element is never left where it was.
template <class T>
void Shuffle(std::vector<T>& a) {
    for (int i = 0; i < static_cast<int>(a.size()); ++i) {
        const int j = i == 0 ? 0 : engine::Random::Range(0, i);
        std::swap(a[i], a[j]);
    }
}

}  // namespace shop_rules
