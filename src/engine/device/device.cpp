/*
 * Keeps one process-wide picture of the device: language, platform, screen, clock and vibrator,
 * which game code reads and a front end or test can overwrite. The static methods go through a
 * single State, built on first use with the language taken from the environment. Setters that
 * check their input do so before touching the state, so a refused value leaves the earlier one in
 * force. The clock is either fixed to a moment or the system clock plus an offset, and Now hides
 * which. Nothing here locks the state.
 */
#include "engine/device/device.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/device/local_time.h"

namespace engine {

namespace {

// `fixedNow` counts only while `clockFixed` is true, and `offset` only while it is false. A
// default State has an empty language; whoever creates one must fill it in, as S() and Reset do.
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

// The messages locale as POSIX orders it: LC_ALL, then LC_MESSAGES, then LANG.
std::string LanguageFromEnvironment() {
    // A variable that is set but empty counts as unset, so an empty LC_ALL with LANG=tr_TR.UTF-8
    // still gives Turkish when LC_MESSAGES is unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value)
            return Device::LanguageFromLocale(value);
    // No locale at all falls through the table to English.
    return Device::LanguageFromLocale("");
}

State& S() {
    static State s = [] {
        State init;
        init.language = LanguageFromEnvironment();
        return init;
    }();
    return s;
}

// Two-letter codes (and the old codes some systems still report) to the names the game's text files
// use.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"zh", "Chinese"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},
    {"de", "German"},        {"el", "Greek"},         {"he", "Hebrew"},
    {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},
    {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
    {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"},
    {"sk", "Slovak"},        {"sl", "Slovenian"},     {"es", "Spanish"},
    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

}  // namespace

// ---- language ----------------------------------------------------------------

const std::string& Device::language() {
    return S().language;
}
void Device::SetLanguage(std::string language) {
    S().language = std::move(language);
}

std::string Device::LanguageFromLocale(std::string_view locale) {
    // "tr_TR.UTF-8", "sr_RS@latin", "pt-BR": the language code ends at the first separator.
    size_t end = locale.find_first_of("_.@-");
    // Without a separator `end` is npos and substr takes the whole text, so plain "tr" works too.
    std::string code(locale.substr(0, end));
    // tolower is undefined for negative values, which a plain char may hold, hence the cast.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The whole code must match: "tr_TR.UTF-8" is cut to "tr" and gives Turkish, while "C" becomes
    // "c", matches nothing and ends as English.
    for (auto [iso, name] : kLanguages)
        if (code == iso) return std::string(name);
    return "English";
}

// ---- platform and screen ----------------------------------------------------------

DevicePlatform Device::platform() {
    return S().platform;
}
void Device::SetPlatform(DevicePlatform platform) {
    S().platform = platform;
}
int Device::screenWidth() {
    return S().width;
}
int Device::screenHeight() {
    return S().height;
}
float Device::dpi() {
    return S().dpi;
}

void Device::SetScreen(int widthPixels, int heightPixels, float dpi) {
    // Written as !(dpi > 0) so that NaN, which fails every comparison, is refused as well.
    if (widthPixels <= 0 || heightPixels <= 0 || !(dpi > 0.0f)) {
        Log::Error("DEVICE", "screen {} x {} at {} dpi refused: every value must be above 0",
                   widthPixels, heightPixels, dpi);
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
    // A fixed clock stands still between calls; the other keeps running, shifted by the offset.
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
    // Parsing comes first, so a bad text leaves the clock as it was, whether fixed or running.
    auto moment = ParseLocalTime(localTime, &error);
    if (!moment) {
        Log::Error("DEVICE", "{}", error);
        return false;
    }
    SetClock(*moment);
    return true;
}

bool Device::AdvanceClock(double seconds) {
    // The range check works on the moment Now gives, so it covers both clock modes and runs before
    // either is changed.
    const auto moved = LocalTime::Moved(Now(), seconds);
    if (!moved) {
        Log::Error("DEVICE",
                   "clock advance of {} s refused: the clock would leave the years {}..{}", seconds,
                   LocalTime::kFirstYear, LocalTime::kLastYear);
        return false;
    }
    State& s = S();
    // A fixed clock takes the new moment itself: 12:00:00 moved by 90 becomes 12:01:30 and stays
    // there. A running clock takes the shift into its offset, so it goes on ticking from the moved
    // time.
    if (s.clockFixed)
        s.fixedNow = *moved;
    else
        s.offset += *moved - Now();
    return true;
}

void Device::UseRealClock() {
    State& s = S();
    s.clockFixed = false;
    s.offset = {};
}

std::optional<Device::Clock::time_point> Device::ParseLocalTime(std::string_view text,
                                                                std::string* error) {
    std::string why;
    auto moment = LocalTime::Parse(text, &why);
    // The parser's reason already starts with the quoted text, so only the prefix is added.
    // `error` may be null, and is left untouched on success.
    if (!moment && error) *error = "clock time " + why;
    return moment;
}

std::string Device::FormatLocalTime(Clock::time_point moment) {
    return LocalTime::Format(moment);
}

// ---- vibration -----------------------------------------------------------------

void Device::Vibrate(int milliseconds) {
    if (milliseconds <= 0) {
        Log::Error("DEVICE", "vibrate for {} ms refused: the duration must be above 0",
                   milliseconds);
        return;
    }
    State& s = S();
    bool phone = s.platform == DevicePlatform::Phone;
    // The oldest record goes before the new one is added, so a 65th call leaves 64 records, the
    // second call now first.
    if (s.vibrations.size() >= kVibrationHistory) s.vibrations.erase(s.vibrations.begin());
    s.vibrations.push_back({milliseconds, phone});
    // The request is already in the history here, so a test on the desktop can still see what the
    // game asked for.
    if (!phone) {
        Log::Debug("DEVICE", "vibrate {} ms (not a phone)", milliseconds);
        return;
    }
    Log::Debug("DEVICE", "vibrate {} ms", milliseconds);
    // Calling an empty std::function throws, and a phone may be staged with no vibrator installed.
    if (s.vibrator) s.vibrator(milliseconds);
}

void Device::SetVibrator(std::function<void(int)> vibrator) {
    S().vibrator = std::move(vibrator);
}
const std::vector<VibrationRecord>& Device::vibrations() {
    return S().vibrations;
}
void Device::ClearVibrations() {
    S().vibrations.clear();
}

void Device::Reset() {
    State& s = S();
    // Assigning into the same object keeps references handed out by language() and vibrations()
    // valid, though their contents change. The fresh State has no language, so the next line reads
    // the environment again.
    s = State{};
    s.language = LanguageFromEnvironment();
}

}  // namespace engine
