#include "engine/device/device.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "engine/core/log.h"

namespace engine {

namespace {

struct State {
    std::string language;
    DevicePlatform platform = DevicePlatform::Desktop;
    int width = 540;
    int height = 1170;
    float dpi = 160.0f;
    bool clockFixed = false;
    Device::Clock::time_point fixedNow{};
    Device::Clock::duration offset{};
    std::function<void(int)> vibrator;
    std::vector<VibrationRecord> vibrations;
};

std::string LanguageFromEnvironment() {
    const char* lang = std::getenv("LANG");
    return Device::LanguageFromLocale(lang ? lang : "");
}

State& S() {
    static State s = [] {
        State init;
        init.language = LanguageFromEnvironment();
        return init;
    }();
    return s;
}

// Two-letter codes (and the old codes some systems still report) to the names the game's text files use.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"zh", "Chinese"},    {"cs", "Czech"},
    {"da", "Danish"},    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},
    {"fo", "Faroese"},   {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},
    {"is", "Icelandic"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},
    {"ja", "Japanese"},  {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
};

bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
    if (at + digits > text.size()) return false;
    for (size_t i = at; i < at + digits; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return std::from_chars(text.data() + at, text.data() + at + digits, out).ec == std::errc();
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// ---- language ----------------------------------------------------------------

const std::string& Device::language() { return S().language; }
void Device::SetLanguage(std::string language) { S().language = std::move(language); }

std::string Device::LanguageFromLocale(std::string_view locale) {
    // "tr_TR.UTF-8", "sr_RS@latin", "pt-BR": the language code ends at the first separator.
    size_t end = locale.find_first_of("_.@-");
    std::string code(locale.substr(0, end));
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto [iso, name] : kLanguages)
        if (code == iso) return std::string(name);
    return "English";
}

// ---- platform and screen ----------------------------------------------------------

DevicePlatform Device::platform() { return S().platform; }
void Device::SetPlatform(DevicePlatform platform) { S().platform = platform; }
int Device::screenWidth() { return S().width; }
int Device::screenHeight() { return S().height; }
float Device::dpi() { return S().dpi; }

void Device::SetScreen(int widthPixels, int heightPixels, float dpi) {
    if (widthPixels <= 0 || heightPixels <= 0 || !(dpi > 0.0f)) {
        Log::Error("DEVICE", "screen {} x {} at {} dpi refused: every value must be above 0", widthPixels,
                   heightPixels, dpi);
        return;
    }
    State& s = S();
    s.width = widthPixels;
    s.height = heightPixels;
    s.dpi = dpi;
}

// ---- clock ---------------------------------------------------------------------

Device::Clock::time_point Device::Now() {
    const State& s = S();
    return s.clockFixed ? s.fixedNow : Clock::now() + s.offset;
}

void Device::SetClock(Clock::time_point moment) {
    State& s = S();
    s.clockFixed = true;
    s.fixedNow = moment;
    s.offset = {};
}

bool Device::SetClock(std::string_view localTime) {
    std::string error;
    auto moment = ParseLocalTime(localTime, &error);
    if (!moment) {
        Log::Error("DEVICE", "{}", error);
        return false;
    }
    SetClock(*moment);
    return true;
}

void Device::AdvanceClock(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("DEVICE", "clock advance of {} s refused: not a finite number", seconds);
        return;
    }
    auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    State& s = S();
    if (s.clockFixed) s.fixedNow += step;
    else s.offset += step;
}

void Device::UseRealClock() {
    State& s = S();
    s.clockFixed = false;
    s.offset = {};
}

std::optional<Device::Clock::time_point> Device::ParseLocalTime(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<Clock::time_point> {
        if (error) *error = fmt::format("clock time '{}': {}", text, why);
        return std::nullopt;
    };
    int year, month, day, hour, minute, second;
    bool shaped = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == 'T' && text[13] == ':' &&
                  text[16] == ':' && ReadNumber(text, 0, 4, year) && ReadNumber(text, 5, 2, month) &&
                  ReadNumber(text, 8, 2, day) && ReadNumber(text, 11, 2, hour) && ReadNumber(text, 14, 2, minute) &&
                  ReadNumber(text, 17, 2, second);
    if (!shaped) return fail("not of the form YYYY-MM-DDTHH:MM:SS (local time, such as 2021-03-01T12:00:00)");
    if (year < 1970) return fail(fmt::format("year {} is before 1970", year));
    if (month < 1 || month > 12) return fail(fmt::format("month {} is outside 1..12", month));
    if (day < 1 || day > DaysInMonth(year, month))
        return fail(fmt::format("day {} is outside 1..{} for {:04}-{:02}", day, DaysInMonth(year, month), year, month));
    if (hour > 23) return fail(fmt::format("hour {} is outside 0..23", hour));
    if (minute > 59) return fail(fmt::format("minute {} is outside 0..59", minute));
    if (second > 59) return fail(fmt::format("second {} is outside 0..59", second));
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the time zone decide whether summer time applies
    std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return fail("not a time this system can represent");
    return Clock::from_time_t(t);
}

std::string Device::FormatLocalTime(Clock::time_point moment) {
    std::time_t t = Clock::to_time_t(moment);
    std::tm tm{};
    localtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%S", &tm);
    return out;
}

// ---- vibration -----------------------------------------------------------------

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        Log::Error("DEVICE", "vibrate for {} ms refused: the duration must be above 0", milliseconds);
        return;
    }
    State& s = S();
    bool phone = s.platform == DevicePlatform::Phone;
    if (s.vibrations.size() >= kVibrationHistory) s.vibrations.erase(s.vibrations.begin());
    s.vibrations.push_back({milliseconds, phone});
    if (!phone) {
        Log::Debug("DEVICE", "vibrate {} ms (not a phone)", milliseconds);
        return;
    }
    Log::Debug("DEVICE", "vibrate {} ms", milliseconds);
    if (s.vibrator) s.vibrator(milliseconds);
}

void Device::SetVibrator(std::function<void(int)> vibrator) { S().vibrator = std::move(vibrator); }
const std::vector<VibrationRecord>& Device::vibrations() { return S().vibrations; }
void Device::ClearVibrations() { S().vibrations.clear(); }

void Device::Reset() {
    State& s = S();
    s = State{};
    s.language = LanguageFromEnvironment();
}

}  // namespace engine
