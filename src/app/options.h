#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// What the command line asked for. Paths are as given; they are checked when used.
struct Options {
    bool headless = false;
    bool automation = false;
    std::optional<uint32_t> seed;
    std::optional<int> frames;  // run this many frames (windowed: presented), then exit
    std::string profileDir;     // overrides the data, config and state folders
    std::string settingsFile;
    std::string remoteFile;
    std::string assetsDir;  // --assets: the content folder instead of the shipped one
    std::string clock;      // device clock, local time "2021-03-01T12:00:00"
    bool devLogs = false;
    bool dev = false;  // --dev: a development build (the debug options panel may start)
    // The window (ignored headless).
    bool fullscreen = false;
    int windowWidth = 540, windowHeight = 1170;  // --windowed WxH
    // --screen WxH (headless): the screen the UI is laid out for and screenshots are taken at.
    std::optional<std::pair<int, int>> screen;
    std::string language;  // --language: the device language ("Turkish"); empty: from LANG
    bool vsync = true;
    int fpsCap = 60;                  // 0: no cap
    bool printEvents = false;         // --events: print the analytics outbox and exit
    bool printNotifications = false;  // --notifications: print the scheduled reminders and exit
    std::optional<int> openedFromNotification;  // --opened-from-notification ID
    bool validateContent = false;  // --validate-content: check the content assets and exit
    std::string scene;             // the scene to start in (by name); empty: the first
    std::string telemetryFile;     // --telemetry: chart of the first race that ends (.svg or .png)
    // --autoplay (with --headless): the bot plays a range of levels and prints a line per race.
    bool autoplay = false;
    int autoplayFirstLevel = 1, autoplayLastLevel = 1;  // --levels A-B
    std::string autoplayStrategy = "green";             // --strategy green|early|late|never
    std::string autoplayAds;        // --ads finished|skipped|random; empty: none
    int autoplayAttempts = 2;       // --attempts: losses before a skip
    bool autoplayModes = false;     // --modes on: take every side mode offered
    std::string autoplayReport;     // --report FILE.json
    std::string autoplaySnapshots;  // --snapshots DIR
};

// The one form of every command-line error, naming the flag, the value and
// what was expected: "revline: --seed 'abc': expected a whole number from 0
// to 4294967295". `why` (optional) follows in brackets.
std::string FlagErrorLine(const std::string& flag, const std::string& value,
                          const std::string& expected, const std::string& why = {});
// Prints FlagErrorLine on stderr; returns the exit status for bad input, 2.
int FlagError(const std::string& flag, const std::string& value, const std::string& expected,
              const std::string& why = {});

// Parses argv. Returns -1 to go on, or the exit status to leave with (0 after
// --help/--version, 2 on bad input, with a one-line error on stderr). The
// settings and remote files are read and checked here too.
int ParseOptions(int argc, char** argv, Options& out);

}  // namespace app
