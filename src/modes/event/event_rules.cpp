#include "modes/event/event_rules.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/device/local_time.h"

namespace event_rules {

namespace {

constexpr int kStages = 4;

std::string N(long long v) {
    return std::to_string(v);
}

}  // namespace

std::string_view Line(int number) {
    // English texts of the localized lines these screens use.
    switch (number) {
        case 39:
            return "FINAL STAGE";
        case 40:
            return "STAGE 3";
        case 41:
            return "STAGE 2";
        case 47:
            return "DAYS";
        case 48:
            return "HOURS";
        case 49:
            return "MINUTES";
        case 50:
            return "SECONDS";
        case 62:
            return "ENDS IN";
        case 63:
            return "STAGE 1";
        default:
            return "";
    }
}

std::optional<TimePoint> ParseDate(std::string_view text, std::string_view what) {
    std::string error;
    std::optional<TimePoint> t = engine::LocalTime::Parse(text, &error, ' ');
    if (!t) engine::Log::Error("EVENT", "{}: {}; the event stays hidden", what, error);
    return t;
}

Phase PhaseAt(TimePoint now, TimePoint announce, TimePoint start, TimePoint end) {
    if (now < announce) return Phase::Hidden;
    if (now < start) return Phase::Announced;
    if (now < end) return Phase::Live;
    return Phase::Over;
}

std::optional<std::string> StartCountdownText(long long s) {
    const long long days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60,
                    seconds = s % 60;
    // A space also parts the two amounts, so "3 DAYS 4 HOURS" never runs together.
    auto two = [](long long a, int la, long long b, int lb) {
        return N(a) + " " + std::string(Line(la)) + " " + N(b) + " " + std::string(Line(lb));
    };
    if (days >= 1) return two(days, 47, hours, 48);
    if (hours >= 1) return two(hours, 48, minutes, 49);
    if (minutes >= 1) return two(minutes, 49, seconds, 50);
    if (s > 1) return N(seconds) + " " + std::string(Line(50));
    return std::nullopt;
}

std::string EndCountdownText(long long s) {
    const long long days = s / 86400, hours = s % 86400 / 3600, minutes = s % 3600 / 60,
                    seconds = s % 60;
    const std::string head = std::string(Line(62)) + " ";
    auto L = [](int n) { return std::string(Line(n)); };
    if (days >= 1) return head + N(days) + " " + L(47) + " " + N(hours) + " " + L(48);
    if (hours >= 1) return head + N(hours) + "  " + L(48) + " " + N(minutes) + " " + L(49);
    if (minutes >= 1) return head + N(minutes) + "  " + L(49) + " " + N(seconds) + " " + L(50);
    if (s >= 2) return head + N(seconds) + " " + L(50);
    // The last second and after the end: nothing left, rather than a made-up ten minutes.
    return head + "0 " + L(50);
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
        if (s.everEntered || s.joinMode == 2)
            look = {StartPicture::Ads, 1.0f, false};
        else if (s.joinMode == 1 && s.coins >= s.cost)
            look = {StartPicture::Cash, 1.0f, true};
        else if (s.joinMode == 1)
            look = {StartPicture::Ads, 1.0f, false};
        else
            look = {StartPicture::Flag, 1.3f, false};
    }
    if (s.ticketWaiting && s.inEvent == 0) look = {StartPicture::Flag, 1.3f, false};
    return look;
}

JoinDecision Decide(const JoinState& s) {
    if (s.ticketWaiting && s.inEvent == 0)
        return {JoinAction::Ticket, "eventStart_joinWith_Ticket", false};
    if (s.inEvent == 1) return {JoinAction::Race, "eventStart_race", false};
    if (s.inEvent == 0 && s.eventLevel > 1)
        return {JoinAction::Ad, "eventStart_joinWith_reward", false};
    if (s.inEvent != 0) return {};
    if (s.everEntered || s.joinMode == 2 || (s.joinMode == 1 && s.coins < s.cost))
        return {JoinAction::Ad, "eventStart_joinWith_reward", true};
    if (s.joinMode == 1) return {JoinAction::Coins, "eventStart_joinWith_coin", true};
    return {JoinAction::Free, "eventStart_joinWith_free", true};
}

int StageOf(int eventLevel) {
    const int r = eventLevel % kStages;
    return r == 0 ? kStages : r;
}

int RunOf(int eventLevel) {
    return (eventLevel - 1) / kStages;
}

}  // namespace event_rules
