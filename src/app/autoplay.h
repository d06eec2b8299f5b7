#pragma once
// The autoplay bot: plays the real game headless, level after level, the way
// a player's finger would. It taps the start button, the gear slots, the
// pedals, the wheel slots and the nitro switch (found by the handler bound to
// them, through the event system), decides only on what a player sees (the
// green-zone light of the rev counter, the needle's engine-speed fraction,
// which panel is up, whether water or ice is coming up on the road) and
// never writes a game field; the figures it reports (places, margins) are
// read from the race. Between races it buys the cheapest upgrade tile it can afford; on
// the level-end screens it takes the plain choice unless told to watch ads.
//
// One line per race, deterministic for a seed: nothing in it comes from the
// wall clock.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation.h"

namespace app {

class GameApp;

enum class ShiftStrategy {
    Green,  // up a gear when the needle enters the green zone
    Early,  // up a gear at half revs
    Late,   // up a gear after two seconds with the needle at the red line
    Never,  // first gear, then second, and no further
};
enum class AdAnswer {
    None,      // the plain choice on every screen; no ad is asked for
    Finished,  // the ad choice, and every ad watched to its end
    Skipped,   // the ad choice, and every ad closed early
    Random,    // the ad choice, each ad finished or skipped by the seeded generator
};

struct AutoplaySettings {
    int firstLevel = 1;
    int lastLevel = 1;
    ShiftStrategy strategy = ShiftStrategy::Green;
    AdAnswer ads = AdAnswer::None;
    // Races on one level before the bot takes the level skip when the screen
    // offers it, or ends the run when it does not.
    int attempts = 2;
    // Takes the drag race (the start screen's drag button, the between-levels
    // offer) and the bonus level's offer whenever they are up, watching their
    // ads, and the chase offer (with its ad) and one run of the timed event
    // when the start screen offers them; off declines the offers.
    bool modes = false;
    // When set, the profile files are copied to <dir>/level-<L> before the
    // first race of each level, so a later run can start any level from the
    // state this run reached it in.
    std::string snapshotDir;
    uint32_t seed = 0;  // only reported; the app seeds the generator
};

// How one race went, as the bot saw it.
struct RaceRecord {
    int level = 0;
    int attempt = 1;           // 1 for the first race on this level
    std::string kind;          // normal, boss, chase, drag, bonus
    int modeLevel = 0;         // the drag, bonus or chase-ladder level of such a race
    int pickedCoins = 0;       // coins picked up on a bonus level
    std::string controls;      // gearbox, pedals, wheels
    std::string result;        // won, lost, exploded; fell or timeout when the race never ended
    double raceSeconds = 0.0;  // game time from the start to the finish line
    int position = 0;          // finishing place, 1 = first; 0 when the race did not end
    int finishKmh = 0;
    // The highest speed of the player before the line, and the race time it
    // first came within 2 % of it: how much of the race still had speed to gain.
    int topKmh = 0;
    double topSpeedSeconds = 0.0;
    int coinsBefore = 0;  // before the upgrades of this race's start screen
    int coinsAfter = 0;   // once the next start screen is up (the reward credited)
    int rivals = 0;
    // Metres between the player and the best rival when the first of them
    // crossed the line: positive when the player was ahead.
    double marginMetres = 0.0;
    int topGear = 0;                    // highest gear the car was in
    int shifts = 0;                     // gear taps
    int greenShifts = 0;                // of them, taps while the green zone was lit
    double redSeconds = 0.0;            // longest stretch of the needle at 0.75 or above
    std::vector<std::string> upgrades;  // tiles bought on this race's start screen
    std::string choice;                 // the end-screen control taken
    bool exploded = false;              // the engine blew during the race
    int continues = 0;                  // explosions the race went on from (an ad's continue)
    int nitros = 0;                     // taps on the nitro switch
    bool fell = false;                  // the car dropped below the road during the race
};

struct AutoplayReport {
    AutoplaySettings settings;
    std::vector<RaceRecord> races;
    std::string stopReason;  // why the run ended
    // Every level of the range was passed (won or skipped). A run can end
    // before that as a game outcome: a level the strategy cannot pass and
    // whose screens offer no skip after the allowed tries.
    bool completed = false;
    bool ok = true;  // false when the bot itself could not go on (a screen that never came up)
};

// "1-60" or "7": the inclusive range; false with a reason otherwise.
bool ParseLevelRange(std::string_view text, int& first, int& last, std::string* error);
std::optional<ShiftStrategy> ParseStrategy(std::string_view name);
std::optional<AdAnswer> ParseAdAnswer(std::string_view name);
const char* StrategyName(ShiftStrategy s);
const char* AdAnswerName(AdAnswer a);

// The printed line of a race.
std::string FormatRaceLine(const RaceRecord& r);
Json RaceJson(const RaceRecord& r);
Json ReportJson(const AutoplayReport& report);

// Plays the range on a booted game. Each race's line goes to `lines` as soon
// as the race is over (and its coins are known).
AutoplayReport RunAutoplay(GameApp& game, const AutoplaySettings& settings, std::ostream& lines);
// --autoplay: the settings from the game's options, the lines to `out`, the
// report file; the exit status (1 when the bot could not go on).
int RunAutoplayCommand(GameApp& game, std::ostream& out, std::ostream& err);

}  // namespace app
