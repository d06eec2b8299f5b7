/*
 * Turns plain values into the timed event's decisions and texts, leaving game state to the caller.
 * Parsed dates feed the phase check, and remaining seconds feed the countdown builders, which
 * fetch each word through the caller's lookup. The start button's look and its action are worked
 * out separately from the same join state, so their branches must change together, or the button
 * would show one way in and a tap would take another. The stage and run arithmetic expects event
 * levels counted from 1.
 */
#include "modes/event/event_rules.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/device/local_time.h"
#include "presentation/localization/mode_lines.h"

namespace event_rules {

namespace {

constexpr int kStages = 4;

std::string N(long long v) {
    return std::to_string(v);
}

}  // namespace

std::optional<TimePoint> ParseDate(std::string_view text, std::string_view what) {
    std::string error;
    std::optional<TimePoint> t = engine::LocalTime::Parse(text, &error, ' ');
    if (!t) engine::Log::Error("EVENT", "{}: {}; the event stays hidden", what, error);
    return t;
}

// A phase begins exactly on its date: now equal to start is Live, now equal to end is Over. The
// tests rely on the dates being in order.
Phase PhaseAt(TimePoint now, TimePoint announce, TimePoint start, TimePoint end) {
    if (now < announce) return Phase::Hidden;
    if (now < start) return Phase::Announced;
    if (now < end) return Phase::Live;
    return Phase::Over;
}

std::optional<std::string> StartCountdownText(long long s, const Words& words) {
    using namespace mode_lines;
    // 100000 s splits into 1 day, 3 hours, 46 minutes and 40 seconds.
    const long long days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60,
                    seconds = s % 60;
    // A space also parts the two amounts, so "3 DAYS 4 HOURS" never runs together.
    auto two = [&](long long a, int la, long long b, int lb) {
        return N(a) + " " + words(la) + " " + N(b) + " " + words(lb);
    };
    // The largest non-zero unit leads and the next follows even at zero, so 3600 s reads as 1 hour
    // and 0 minutes.
    if (days >= 1) return two(days, kDays, hours, kHours);
    if (hours >= 1) return two(hours, kHours, minutes, kMinutes);
    if (minutes >= 1) return two(minutes, kMinutes, seconds, kSeconds);
    if (s > 1) return N(seconds) + " " + words(kSeconds);
    return std::nullopt;
}

std::string EndCountdownText(long long s, const Words& words) {
    using namespace mode_lines;
    const long long days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60,
                    seconds = s % 60;
    const std::string head = words(kEndsIn) + " ";
    if (days >= 1)
        return head + N(days) + " " + words(kDays) + " " + N(hours) + " " + words(kHours);
    if (hours >= 1)
        return head + N(hours) + "  " + words(kHours) + " " + N(minutes) + " " + words(kMinutes);
    if (minutes >= 1)
        return head + N(minutes) + "  " + words(kMinutes) + " " + N(seconds) + " " +
               words(kSeconds);
    if (s >= 2) return head + N(seconds) + " " + words(kSeconds);
    // The last second and after the end: nothing left, rather than a made-up ten minutes.
    return head + "0 " + words(kSeconds);
}

int StageLabelLine(int stage) {
    // Clamping keeps the index inside the table: stage 0 reads the first line, stage 7 the last.
    return mode_lines::kStageLabels[std::clamp(stage, 1, kStages) - 1];
}

int ClampJoinMode(int mode) {
    return std::clamp(mode, 0, 2);
}

StartLook LookFor(const JoinState& s) {
    StartLook look;
    if (s.inEvent == 1) {
        look = {StartPicture::Flag, 1.3f, false};
    } else if (s.inEvent == 0 && s.eventLevel > 1) {
        look = {StartPicture::Ads, 1.0f, false};
    } else if (s.inEvent == 0) {
        // In mode 1 with a cost of 100, a first entry with 100 coins shows the cost, while 80
        // coins falls through to the ad picture.
        if (s.everEntered || s.joinMode == 2)
            look = {StartPicture::Ads, 1.0f, false};
        else if (s.joinMode == 1 && s.coins >= s.cost)
            look = {StartPicture::Cash, 1.0f, true};
        else if (s.joinMode == 1)
            look = {StartPicture::Ads, 1.0f, false};
        else
            look = {StartPicture::Flag, 1.3f, false};
    }
    // Applied last so that a waiting ticket overrides the branches above, matching Decide, which
    // tests the ticket first.
    if (s.ticketWaiting && s.inEvent == 0) look = {StartPicture::Flag, 1.3f, false};
    return look;
}

JoinDecision Decide(const JoinState& s) {
    if (s.ticketWaiting && s.inEvent == 0)
        return {JoinAction::Ticket, "eventStart_joinWith_Ticket", false};
    if (s.inEvent == 1) return {JoinAction::Race, "eventStart_race", false};
    if (s.inEvent == 0 && s.eventLevel > 1)
        return {JoinAction::Ad, "eventStart_joinWith_reward", false};
    // An inEvent other than 0 or 1 yields Nothing; below this line the run is not yet joined and
    // stands at its first level.
    if (s.inEvent != 0) return {};
    if (s.everEntered || s.joinMode == 2 || (s.joinMode == 1 && s.coins < s.cost))
        return {JoinAction::Ad, "eventStart_joinWith_reward", true};
    if (s.joinMode == 1) return {JoinAction::Coins, "eventStart_joinWith_coin", true};
    return {JoinAction::Free, "eventStart_joinWith_free", true};
}

int StageOf(int eventLevel) {
    // Level 8 leaves 0, which stands for stage 4; level 5 leaves 1, the first stage of the next
    // run.
    const int r = eventLevel % kStages;
    return r == 0 ? kStages : r;
}

int RunOf(int eventLevel) {
    // Subtracting 1 first keeps levels 1 to 4 in run 0 and starts run 1 at level 5.
    return (eventLevel - 1) / kStages;
}

}  // namespace event_rules
