/*
 * Turns level counters and car indices into zero-based list positions, and car classes into tags.
 * The functions keep no state and depend only on their arguments, so equal counters give equal
 * picks. List sizes must be positive, since they serve as divisors.
 */
#include "content/content_indexing.h"

#include <cassert>

namespace content {

int RivalDataRow(int level) {
    return level <= 32 ? level : 33;
}

int EventRow(int eventLevel) {
    return eventLevel % kEventRows;
}

int EnvironmentGroup(int level, int skyCount) {
    assert(skyCount > 0 && "the map pool needs at least one sky");
    // Subtracting 1 keeps levels 1 to 5 together in group 0. With 4 skies, level 20 gives group 3
    // and level 21 wraps to 0.
    return ((level - 1) / 5) % skyCount;
}

int RoadTextureIndex(int group, bool second) {
    return 2 * group + (second ? 1 : 0);
}

int CountryMaterialIndex(int country) {
    assert(country >= 1 && country <= kCountryCount &&
           "country index 0 is the level's own sky, not a country");
    return country - 1;
}

int BossPrefabIndex(int level, int bossCount) {
    assert(bossCount > 0 && "the level data needs at least one boss car");
    // No 1 is subtracted here, so level 5 picks entry 1; with 3 bosses, level 15 wraps to entry 0.
    return (level / 5) % bossCount;
}

int RoadPieceIndex(int level, int listSize, RoadListUse use, int dragLevel, int bonusLevel) {
    assert(listSize > 0 && "an empty road list has no piece for any level");
    // The cycle past the list's end follows Level, which a drag race does not move.
    if (use == RoadListUse::Drag) return dragLevel - 1;
    if (level <= listSize) {
        switch (use) {
            case RoadListUse::Drag:
                return dragLevel - 1;
            case RoadListUse::Bonus:
                return bonusLevel - 1;
            case RoadListUse::Ordinary:
                return level - 1;
        }
    }
    // The first level past the end gives r = 0. With 35 pieces, level 36 builds piece 10, level 60
    // (r = 24) piece 34, and level 61 (r = 25) piece 20.
    int r = (level - listSize - 1) % listSize;
    // Past the end bonus races follow level too, not bonusLevel.
    if (use == RoadListUse::Bonus) return r;
    return r + 10 < kCycledRoadListLength ? r + 10 : r - 5;
}

CarClass CarClassOf(int carIndex) {
    assert(carIndex >= 0 && carIndex < kPlayerCarCount && "car indices run 0..34");
    // The two single cars are tested first, or they would fall through to Unique.
    if (carIndex == 33) return CarClass::Special;
    if (carIndex == 34) return CarClass::Chase;
    if (carIndex <= 5 || (carIndex >= 21 && carIndex <= 26)) return CarClass::Rare;
    if (carIndex <= 14 || (carIndex >= 18 && carIndex <= 20)) return CarClass::Epic;
    return CarClass::Unique;  // 15..17, 27..32
}

std::string_view PlayerTagOf(CarClass carClass) {
    switch (carClass) {
        case CarClass::Rare:
            return "PlayerFirst";
        case CarClass::Epic:
            return "PlayerMid";
        case CarClass::Unique:
            return "PlayerBoss";
        // Chase shares its tag with Unique, so a tag alone can't be turned back into a class.
        case CarClass::Chase:
            return "PlayerBoss";
        case CarClass::Special:
            return "";
    }
    return "";
}

}  // namespace content
