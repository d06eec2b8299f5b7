/*
 * Gets the current moment from the "date" header of one HTTP answer, or from the device clock when
 * no URL is set. Initialize checks its host, logs the source in use and starts Fetch as a
 * coroutine that owns copies of the request and callbacks. Fetch waits for the job and gives the
 * header text to ParseHttpDate, which tries three layouts in turn, each with a fresh Scanner. A
 * text that fits a layout goes to Make, which checks the calendar and does the conversion. The two
 * file-level flags are shared by every TimeCalculator.
 */
#include "core/time_calculator.h"

#include <array>
#include <ctime>
#include <memory>

#include "engine/core/app_statics.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/device/local_time.h"
#include "publisher/device_clock.h"
#include "publisher/http_client.h"
#include "publisher/settings.h"

namespace {

constexpr const char* kModule = "TIME";
// The position is the value: Make compares it with tm_wday, which counts from Sunday as 0, so the
// order must stay in both day tables.
constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
// The index goes straight into tm_mon, where January is 0.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// A tiny cursor over the header value: each step consumes exactly what it expects.
struct Scanner {
    // The unread rest of the text, a view that needs the caller's characters to outlive it. A
    // chain of steps that fails midway leaves it partly advanced, so a new layout needs a new
    // Scanner.
    std::string_view s;
    // A mismatch consumes nothing, which lets Word try its next entry and the asctime branch test
    // for an optional space.
    bool Literal(std::string_view lit) {
        if (!s.starts_with(lit)) return false;
        s.remove_prefix(lit.size());
        return true;
    }
    // Moves the cursor only when all the digits are there, though `out` may already be overwritten
    // on failure. "37" gives 3, then 3 * 10 + 7 = 37.
    bool Digits(int count, int& out) {
        if (s.size() < static_cast<size_t>(count)) return false;
        out = 0;
        for (int i = 0; i < count; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        s.remove_prefix(count);
        return true;
    }
    // No entry is a prefix of another in the same table, so the first match is the only one. With
    // the short names, "Sunday, ..." matches "Sun" and the caller then fails on the comma, which
    // leads it on to the long form.
    template <size_t N>
    bool Word(const std::array<const char*, N>& words, int& index) {
        for (size_t i = 0; i < N; ++i)
            if (Literal(words[i])) {
                index = static_cast<int>(i);
                return true;
            }
        return false;
    }
    // Checks the shape only: "25:00:00" passes here and is turned down by the ranges in Make.
    bool Time(int& h, int& m, int& sec) {
        return Digits(2, h) && Literal(":") && Digits(2, m) && Literal(":") && Digits(2, sec);
    }
};

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The moment, when the date is real, lies in the years the device clock holds
// (the clock's nanoseconds wrap before 1678 and after 2262) and falls on the
// weekday the header names: a date that contradicts itself is not trusted.
std::optional<std::chrono::system_clock::time_point> Make(int wday, int year, int month, int day,
                                                          int h, int m, int s) {
    static constexpr int kDaysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < engine::LocalTime::kFirstYear || year > engine::LocalTime::kLastYear)
        return std::nullopt;
    // `month` counts from 0, so 1 is February: 28 + 1 = 29 days in 2024, 28 in 2023.
    int monthDays = kDaysIn[month] + (month == 1 && IsLeap(year) ? 1 : 0);
    // These bounds have to come before timegm, which would not fail on 31 April but quietly turn
    // it into 1 May. Digits cannot yield negative numbers, so the time needs upper limits only.
    if (day < 1 || day > monthDays || h > 23 || m > 59 || s > 60) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    // timegm reads the fields as UTC, whatever the device's time zone, and fills in tm_wday from
    // the date. For 6 November 1994 that is 0, which has to match "Sun".
    const std::time_t t = timegm(&tm);
    if (tm.tm_wday != wday) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> TimeCalculator::ParseHttpDate(
    std::string_view text) {
    // Left unset, because each && chain below fills all seven before its Make call is reached.
    int wday, day, month, year, h, m, s;
    // IMF-fixdate (RFC 1123): "Sun, 06 Nov 1994 08:49:37 GMT"
    if (Scanner c{text}; c.Word(kDays, wday) && c.Literal(", ") && c.Digits(2, day) &&
                         c.Literal(" ") && c.Word(kMonths, month) && c.Literal(" ") &&
                         c.Digits(4, year) && c.Literal(" ") && c.Time(h, m, s) &&
                         c.Literal(" GMT") && c.s.empty())
        return Make(wday, year, month, day, h, m, s);
    // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
    if (Scanner c{text}; c.Word(kLongDays, wday) && c.Literal(", ") && c.Digits(2, day) &&
                         c.Literal("-") && c.Word(kMonths, month) && c.Literal("-") &&
                         c.Digits(2, year) && c.Literal(" ") && c.Time(h, m, s) &&
                         c.Literal(" GMT") && c.s.empty()) {
        // A two-digit year more than 50 years ahead means the most recent past year with those
        // digits.
        std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        int thisYear = utc.tm_year + 1900;
        // Puts the two digits into the current century first. If this year is 2025, "94" gives
        // 2094, which is beyond 2075 and becomes 1994, while "30" stays 2030.
        int full = thisYear - thisYear % 100 + year;
        if (full > thisYear + 50) full -= 100;
        return Make(wday, full, month, day, h, m, s);
    }
    // asctime: "Sun Nov  6 08:49:37 1994"
    if (Scanner c{text};
        c.Word(kDays, wday) && c.Literal(" ") && c.Word(kMonths, month) && c.Literal(" ")) {
        // This form pads the day to two columns with a space: "Nov  6" has a second space and one
        // digit, "Nov 16" has two digits.
        if (c.Literal(" ") ? c.Digits(1, day) : c.Digits(2, day))
            if (c.Literal(" ") && c.Time(h, m, s) && c.Literal(" ") && c.Digits(4, year) &&
                c.s.empty())
                return Make(wday, year, month, day, h, m, s);
    }
    return std::nullopt;
}

namespace {

// The source is told once per run; a restart of the application tells it again.
bool g_sourceTold = false;
// The restart hook does not clear this flag, so the hook is registered once however often the
// application restarts.
bool g_staticsRegistered = false;

void EnsureStaticsRegistered() {
    if (g_staticsRegistered) return;
    engine::AppStatics::Register([] { g_sourceTold = false; });
    g_staticsRegistered = true;
}

}  // namespace

// Copies the settings as they are at construction; a later change to them does not reach this
// object, but its public fields can be altered before Initialize.
TimeCalculator::TimeCalculator()
    : TimeUrl(Settings::Current().timeServiceUrl), caFile(Settings::Current().caFile) {}

namespace {

// The parameters are taken by value so that they live in the coroutine frame; references would
// dangle once Initialize has returned. Each path through the routine calls at most one of the two
// callbacks.
engine::Routine Fetch(HttpRequest request, TimeCalculator::SuccessCallback success,
                      TimeCalculator::ErrorCallback error) {
    if (request.url.empty()) {
        // Waits a frame so that the device clock's answer, like a network one, does not arrive
        // inside the caller's Initialize.
        co_await engine::NextFrame{};
        if (success) success(TrustedTime{DeviceClock::Now(), false});
        co_return;
    }
    // Owned by this routine: stopping it (the host destroyed) cancels the request.
    auto job = std::make_shared<HttpJob>(std::move(request));
    // Named, not a temporary inside the co_await: GCC 12 destroys such
    // temporaries twice across the suspension.
    engine::WaitUntil answered{[job] { return job->done(); }};
    co_await answered;
    const HttpResponse& response = job->response();
    if (!response.ok()) {
        // Without an error text the log shows the status number, as in "status 503".
        engine::Log::Warning(
            kModule, "time request failed: {}",
            response.error.empty() ? "status " + std::to_string(response.status) : response.error);
        if (error) error();
        co_return;
    }
    std::optional<std::string> date = response.Header("date");
    // A missing header and an unreadable one end in the same branch; only the log tells them
    // apart.
    auto moment = date ? TimeCalculator::ParseHttpDate(*date) : std::nullopt;
    if (!moment) {
        engine::Log::Warning(kModule, "time service answered without a usable date header ({})",
                             date ? "\"" + *date + "\"" : "none");
        if (error) error();
        co_return;
    }
    if (success) success(TrustedTime{*moment, true});
}

}  // namespace

void TimeCalculator::Initialize(engine::Behaviour* host, SuccessCallback successCallback,
                                ErrorCallback errorCallback) {
    // Without a host there is no routine, so neither callback is called.
    if (!host) {
        engine::Log::Error(kModule, "Initialize needs a host component to run the request on");
        return;
    }
    if (!g_sourceTold) {
        EnsureStaticsRegistered();
        if (TimeUrl.empty())
            engine::Log::Info(kModule,
                              "no time service configured; the device clock stands in for "
                              "trusted time, unverified");
        else
            engine::Log::Info(kModule, "trusted time from the time service {}", TimeUrl);
        g_sourceTold = true;
    }
    // A complaint about the URL is only logged; the request still starts and its outcome comes
    // through the callbacks.
    if (!TimeUrl.empty())
        if (std::string why = HttpClient::CheckUrl(TimeUrl); !why.empty())
            engine::Log::Error(kModule, "TimeUrl {}", why);
    // The request takes copies, and Fetch never refers back to this object, so the calculator may
    // be changed or destroyed while the request runs.
    HttpRequest request;
    request.url = TimeUrl;
    request.caFile = caFile;
    request.timeoutSeconds = timeoutSeconds;
    host->StartCoroutine(
        Fetch(std::move(request), std::move(successCallback), std::move(errorCallback)));
}
