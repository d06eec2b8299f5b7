#pragma once
// The device the game believes it runs on: system language, phone or
// desktop, screen, the device clock and the vibrator. All of it is settable,
// so the front end reports the real window and the automation protocol and
// tests can stage any device ("a Turkish phone on 1 March 2021").
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DevicePlatform { Desktop, Phone };

struct VibrationRecord {
    int milliseconds = 0;
    bool onPhone = false;  // false: asked for off a phone, so nothing vibrated
};

class Device {
  public:
    using Clock = std::chrono::system_clock;

    // ---- language ----
    // An English language name: "English", "Turkish", "Arabic", "SerboCroatian", ...
    static const std::string& language();
    static void SetLanguage(std::string language);
    // The language of a locale name such as "tr_TR.UTF-8"; "English" for "C", "POSIX",
    // empty and unknown codes.
    static std::string LanguageFromLocale(std::string_view locale);

    // ---- platform and screen ----
    static DevicePlatform platform();
    static void SetPlatform(DevicePlatform platform);
    static bool isPhone() { return platform() == DevicePlatform::Phone; }
    static int screenWidth();   // pixels
    static int screenHeight();  // pixels
    static float dpi();
    // Refused with an error line unless every value is above 0.
    static void SetScreen(int widthPixels, int heightPixels, float dpi);

    // ---- clock ----
    // The device's wall clock: the real one, moved by AdvanceClock, until SetClock
    // fixes it to a moment, from which only AdvanceClock moves it.
    static Clock::time_point Now();
    static void SetClock(Clock::time_point moment);
    // "2021-03-01T12:00:00" in local time; false with an error line naming the fault.
    static bool SetClock(std::string_view localTime);
    // Moves the clock by `seconds` (either way). A non-finite move, or one that
    // would take the clock out of the years LocalTime holds, is refused: false
    // with an error line, the clock unchanged.
    static bool AdvanceClock(double seconds);
    // Back to the real clock with no offset.
    static void UseRealClock();
    // A clock time "YYYY-MM-DDTHH:MM:SS" read by LocalTime::Parse; on failure `error`
    // says what is wrong ("clock time '2021-02-29T12:00:00': day 29 is outside 1..28 ...").
    static std::optional<Clock::time_point> ParseLocalTime(std::string_view text,
                                                           std::string* error = nullptr);
    // The local time in the form ParseLocalTime reads.
    static std::string FormatLocalTime(Clock::time_point moment);

    // ---- vibration ----
    // Vibrates on a phone (through the vibrator the front end installed); off a phone
    // it only logs at debug level. Every call is recorded.
    static void Vibrate(int milliseconds);
    static void SetVibrator(std::function<void(int milliseconds)> vibrator);
    // The latest calls, oldest first (at most kVibrationHistory).
    static const std::vector<VibrationRecord>& vibrations();
    static void ClearVibrations();
    static constexpr size_t kVibrationHistory = 64;

    // Back to the start: language from LC_ALL, LC_MESSAGES or LANG, desktop, 540 × 1170 at 160 dpi,
    // the real clock, no vibrator, no vibration history.
    static void Reset();
};

}  // namespace engine
