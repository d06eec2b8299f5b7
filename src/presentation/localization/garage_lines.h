#pragma once
// The numbers of the garage screens' lines in the language files: the car
// shop, the environments, the chest room, the gift box and the car offers.
// Lines the garage shares with other screens keep their older numbers.
namespace garage_lines {

inline constexpr int kNewCar = 0;  // "NEW CAR!": the new-car panel's title
inline constexpr int kMax = 1;
inline constexpr int kNitro = 15;
inline constexpr int kGear = 20;
inline constexpr int kCollect = 28;
inline constexpr int kContinue = 31;
inline constexpr int kNoThanks = 32;
inline constexpr int kClaim = 33;
inline constexpr int kWatchAd = 44;
inline constexpr int kLater = 61;
inline constexpr int kBack = 96;
inline constexpr int kClaimCar = 111;
inline constexpr int kBonusCaption = 105;  // "BONU$ LEVEL {0}": the top bar in the bonus level
inline constexpr int kOnTheRun = 106;

// The shop's tabs, by category (rare, epic, unique).
inline constexpr int kTabs[3] = {120, 121, 122};
inline constexpr int kRandomCar = 123;
inline constexpr int kWatch = 124;
inline constexpr int kSpeed = 125;

inline constexpr int kWorlds = 126;  // the start screen's entry
inline constexpr int kNewWorld = 127;
inline constexpr int kGetIt = 128;
inline constexpr int kNoAdReady = 129;
inline constexpr int kEnvironments = 130;
inline constexpr int kNewBadge = 131;
// The environment tiles' names, by environment index.
inline constexpr int kEnvironmentNames[10] = {132, 133, 134, 135, 136, 137, 138, 139, 140, 141};

inline constexpr int kOpenTheChests = 142;
inline constexpr int kOneChestHoldsThisCar = 143;
inline constexpr int kThreeMoreKeys = 144;
inline constexpr int kFreeCoins = 145;

inline constexpr int kTryThisCar = 146;
inline constexpr int kKeepThisCar = 147;
inline constexpr int kTryIt = 148;
inline constexpr int kKeepIt = 149;
inline constexpr int kSpecialCarTitle = 150;  // "SPECIAL CAR!": the offer's title
inline constexpr int kSpecialCar = 151;       // the start screen's button
inline constexpr int kYourCar = 152;

}  // namespace garage_lines
