#pragma once
// The timed event's rules, apart from its screens: the phases of its dates,
// the two countdown texts, the join rules with the start button's look, the
// stage arithmetic and what a won stage gives.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace event_rules {

using TimePoint = std::chrono::system_clock::time_point;

// The words of the texts: the line of that number in the player's language.
using Words = std::function<std::string(int line)>;

// "yyyy-MM-dd HH:mm:ss" in the device's local time; nothing (and an error line
// naming `what`) for a text that does not parse, so the event stays hidden.
std::optional<TimePoint> ParseDate(std::string_view text, std::string_view what);

enum class Phase { Hidden, Announced, Live, Over };
Phase PhaseAt(TimePoint now, TimePoint announce, TimePoint start, TimePoint end);

// The event button's countdown to the start for `secondsLeft` ("3 DAYS 4
// HOURS"); nothing at 1 second or less, where the button keeps its last text.
std::optional<std::string> StartCountdownText(long long secondsLeft, const Words& words);
// The event screen's countdown to the end ("ENDS IN 2 DAYS 5 HOURS").
std::string EndCountdownText(long long secondsLeft, const Words& words);
// The stage label's line for stage 1 to 4 of a run.
int StageLabelLine(int stage);

// Join modes: 0 free, 1 coins (or an ad when short of them), 2 an ad; other
// values count as the nearest of them.
int ClampJoinMode(int mode);

struct JoinState {
    int inEvent = 0;
    int eventLevel = 1;
    bool ticketWaiting = false;
    bool everEntered = false;  // "isEverEnteredTheEvent" is 1
    int joinMode = 2;          // clamped already
    int coins = 0;
    int cost = 100;
};

enum class StartPicture { Flag, Cash, Ads };
struct StartLook {
    StartPicture picture = StartPicture::Ads;
    float scale = 1.0f;
    bool costShown = false;
};
StartLook LookFor(const JoinState& s);

enum class JoinAction {
    Ticket,   // start, spend the ticket
    Race,     // start a race of the run already paid for
    Ad,       // ask for the EVENT_JOIN ad
    Coins,    // pay the cost and start
    Free,     // start
    Nothing,  // only the button is disabled
};
struct JoinDecision {
    JoinAction action = JoinAction::Nothing;
    const char* event = nullptr;  // the analytics event, null for Nothing
    bool marksEverEntered = false;
};
JoinDecision Decide(const JoinState& s);

// 1, 2, 3 and 4 for the stages of a run of four.
int StageOf(int eventLevel);
// The run, counting from 0.
int RunOf(int eventLevel);

}  // namespace event_rules
