#pragma once
// The numbers of the side modes' lines in the language files: the drag race,
// the bonus level, the chase and the timed event. Lines holding "{0}" take a
// number through LocalizationManager::Line(line, value).
namespace mode_lines {

inline constexpr int kLevel = 3;      // "LEVEL {0}": the drag caption and lock badge
inline constexpr int kNoThanks = 32;  // "NO THANKS"
inline constexpr int kWatchAd = 44;   // "WATCH AD"
inline constexpr int kLater = 61;     // "LATER"

// The event: the stage label by stage (1 to 4), the unit words and the end caption.
inline constexpr int kStageLabels[] = {63, 41, 40, 39};
inline constexpr int kDays = 47, kHours = 48, kMinutes = 49, kSeconds = 50;
inline constexpr int kEndsIn = 62;

inline constexpr int kDragRace = 95;
inline constexpr int kBack = 96;
inline constexpr int kDrag = 97;  // the locked badge's title
inline constexpr int kDragDone = 98;
inline constexpr int kDragPitch = 99;    // the offer's text
inline constexpr int kWinTheDrag = 100;  // the prompt under the map
inline constexpr int kBonusLevel = 101;
inline constexpr int kGrabTheCoins = 102;
inline constexpr int kInSeconds = 103;  // "IN {0} SECONDS"
inline constexpr int kPlay = 104;
inline constexpr int kBonusCaption = 105;  // "BONU$ LEVEL {0}"
inline constexpr int kOnTheRun = 106;
inline constexpr int kOnTheRunLevel = 107;  // "ON THE RUN LEVEL  {0}"
inline constexpr int kNormalLevels = 108;
inline constexpr int kCatchHim = 109;
inline constexpr int kCaughtThemAll = 110;
inline constexpr int kClaimCar = 111;
inline constexpr int kChaseCarIsYours = 112;
inline constexpr int kEvent = 113;
inline constexpr int kStartsIn = 114;
inline constexpr int kLive = 115;
inline constexpr int kWinterEvent = 116;
inline constexpr int kWinFourRaces = 117;
inline constexpr int kJoin = 118;
inline constexpr int kStart = 119;

}  // namespace mode_lines
