#pragma once
// How the game's counters index the content lists. These fix how long each
// list must be; the race code and the validator share them.
#include <string_view>

namespace content {

// Rows 1..33 of the rival data serve levels 1..32 and every later level.
inline constexpr int kRivalDataRows = 34;
inline constexpr int kEventRows = 4;
inline constexpr int kPlayerCarCount = 35;  // car indices 0..34
inline constexpr int kCountryCount = 9;     // country environments 1..9
inline constexpr int kMaxRivals = 3;
// The cycling rule for levels past the end of a road list reaches up to
// piece 34 whatever the list's length, so every list it serves needs 35.
inline constexpr int kCycledRoadListLength = 35;
// The drag ladder: drag levels 1 to 10, one road piece each.
inline constexpr int kDragRoadCount = 10;

// Rival-data row of an ordinary level (Level >= 1): Level up to 32, then 33.
int RivalDataRow(int level);

// Row of the event rival's data, the event road and the event rival: EventLevel mod 4.
int EventRow(int eventLevel);

// The environment group of a level (Level >= 1): it changes every 5 levels and
// wraps around the sky list.
int EnvironmentGroup(int level, int skyCount);

// The two road textures of an environment group: 2g and 2g + 1.
int RoadTextureIndex(int group, bool second);

// Entry of CountryMaterial for a country index 1..9.
int CountryMaterialIndex(int country);

// Entry of bossPrefabs for a boss level: (Level / 5) mod count.
int BossPrefabIndex(int level, int bossCount);

enum class RoadListUse { Ordinary, Drag, Bonus };

// The road piece a level builds from a list of `listSize` pieces: a drag race
// always builds piece DragLevel - 1 (the ladder's ten races keep their roads
// on every level); otherwise within the list the counter of the list (Level or
// BonusLevel) - 1, and past its end (Level > listSize) r = (Level - listSize -
// 1) mod listSize, used as is on bonus levels and otherwise as r + 10 while
// that is below 35, else r - 5.
int RoadPieceIndex(int level, int listSize, RoadListUse use, int dragLevel = 1, int bonusLevel = 1);

enum class CarClass { Rare, Epic, Unique, Special, Chase };

// The class of a player car index 0..34, as the shop pages group them.
CarClass CarClassOf(int carIndex);

// The tag a player car of a class carries (the per-class gear-up speed reads
// it); the special car may carry any player tag, so it maps to "".
std::string_view PlayerTagOf(CarClass carClass);

}  // namespace content
