/*
 * Turns the command line into Options, or into one line of explanation and an exit status. Flags
 * are declared with checks that run during the parse; the first complaint is kept in FlagProblems
 * and printed in place of the CLI11 text. Numbers, sizes and ranges are first read as plain text
 * and converted only after the parse has succeeded. Rules that join several flags, and the JSON
 * files, are looked at last, when all the values are in place.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/telemetry.h"
#include "engine/device/device.h"
#include "engine/resources/text_file.h"
#include "frontend/window.h"
#include "publisher/json_nesting.h"

namespace app {

// Fps cap 2000 gives: revline: --fps-cap '2000': expected a whole number from 0 to 1000. The
// bracketed reason is left out when why is empty.
std::string FlagErrorLine(const std::string& flag, const std::string& value,
                          const std::string& expected, const std::string& why) {
    return "revline: " + flag + " '" + value + "': expected " + expected +
           (why.empty() ? "" : " (" + why + ")");
}

// Returns the exit status for a bad flag, so a caller can print and leave main in one statement.
int FlagError(const std::string& flag, const std::string& value, const std::string& expected,
              const std::string& why) {
    std::fprintf(stderr, "%s\n", FlagErrorLine(flag, value, expected, why).c_str());
    return 2;
}

namespace {

// A whole number in [lo, hi], the whole text and nothing else.
bool WholeNumber(const std::string& text, long long lo, long long hi, long long& out) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and accepts no plus sign, and it reports a number too big for
    // long long through ec. On "60fps" it succeeds but stops at the f, which the p == end test
    // turns into a refusal. out may already be written when the range test fails, so use it only
    // after a true result.
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty() && out >= lo && out <= hi;
}

std::string RangeText(long long lo, long long hi) {
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// The first bad flag, as the one line to print. CLI11 runs the checks while
// parsing; each records its own message here and CLI11's text is not shown.
struct FlagProblems {
    // Empty as long as no check has failed; ParseOptions relies on that to choose between this
    // line and the CLI11 error.
    std::string first;

    // A CLI11 check: `expect` answers what was expected when `value` is wrong,
    // empty when it is fine (and may add a reason after a '\n').
    CLI::Validator Check(std::string flag, std::function<std::string(const std::string&)> expect) {
        // The validator keeps a pointer to this object, so the FlagProblems must stay alive and in
        // place until the parse is over. flag and expect are copied into it. CLI11 takes a
        // non-empty result as a failure and an empty one as a pass.
        return CLI::Validator(
            [this, flag, expect](std::string& value) -> std::string {
                std::string expected = expect(value);
                if (expected.empty()) return {};
                std::string why;
                // Splits the answer at its first newline: what was expected stays in front, the
                // reason behind it goes into the brackets of the error line.
                if (size_t nl = expected.find('\n'); nl != std::string::npos) {
                    why = expected.substr(nl + 1);
                    expected.erase(nl);
                }
                // Later failures leave the first message alone, so the user gets one line.
                if (first.empty()) first = FlagErrorLine(flag, value, expected, why);
                return expected;
            },
            "");
    }
    CLI::Validator Number(const std::string& flag, long long lo, long long hi) {
        return Check(flag, [lo, hi](const std::string& v) {
            // The number is dropped here; ParseOptions converts the text again after the parse.
            long long n = 0;
            return WholeNumber(v, lo, hi, n) ? std::string() : RangeText(lo, hi);
        });
    }
    CLI::Validator OneOf(const std::string& flag, std::vector<std::string> names) {
        // The names are captured by value, since the validator runs after this call has returned.
        // The match is exact, including upper and lower case.
        return Check(flag, [names](const std::string& v) {
            if (std::find(names.begin(), names.end(), v) != names.end()) return std::string();
            std::string list;
            for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
            return "one of " + list;
        });
    }
};

// The text of CLI11's own errors (unknown flags, missing values) in our form.
std::string ParseErrorLine(const CLI::ParseError& e) {
    std::string what = e.what();
    // The error arrives as the base class, so its real type picks the wording.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        // "The following argument(s) was/were not expected: --foo"
        size_t colon = what.find(": ");
        // Keeps what follows the first colon and space; without one the whole message is quoted.
        std::string extra = colon == std::string::npos ? what : what.substr(colon + 2);
        return "revline: unknown argument '" + extra + "' (see --help)";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
        // The text before the first colon is taken as the flag. With no colon, find gives npos and
        // substr keeps the whole message.
        std::string flag = what.substr(0, what.find(':'));
        return "revline: " + flag + ": expected a value after it (see --help)";
    }
    // The message continues a line that starts with "revline: ", hence the small first letter.
    // tolower is undefined for negative values, so the char goes through unsigned char first.
    if (!what.empty())
        what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    return "revline: " + what + " (see --help)";
}

// A settings or remote file: readable, nested within bounds, one JSON object.
// Checked before anything starts, so a typo is one line, not a half-started game.
bool CheckJsonFile(const std::string& flag, const std::string& path) {
    // An empty path means the flag was not given, which is no error.
    if (path.empty()) return true;
    std::string why;
    std::optional<std::string> text = engine::ReadTextFile(path, &why);
    // FlagError returns 2, so comparing with 0 prints the line and yields false in one expression.
    // The returns below use the same form.
    if (!text) return FlagError(flag, path, "a JSON file", why) == 0;
    // Measured on the raw text, so a document nested beyond the bound never reaches the parser.
    if (std::string tooDeep = JsonNestingProblem(*text); !tooDeep.empty())
        return FlagError(flag, path, "a JSON object", tooDeep) == 0;
    try {
        // parse throws on malformed text, which the handler below turns into a flag error. Valid
        // JSON of another kind gets past it: a file holding [1] is refused by the is_object test
        // as a JSON array.
        nlohmann::json doc = nlohmann::json::parse(*text);
        if (!doc.is_object())
            return FlagError(flag, path, "a JSON object",
                             std::string("the file holds a JSON ") + doc.type_name()) == 0;
    } catch (const nlohmann::json::exception& e) {
        return FlagError(flag, path, "a JSON object", JsonParseErrorText(e.what())) == 0;
    }
    return true;
}

}  // namespace

// Returns -1 when the program should go on, otherwise the exit status: 0 after help or version, 2
// after an error. Flags bound straight to o are written during the parse, so o may be partly
// filled when an error is returned.
int ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Revline: a gear-shifting racing game", "revline"};
    FlagProblems problems;
    // These limits match the types the values are cast to further down, so the casts cannot cut a
    // number short.
    constexpr long long kMaxInt = std::numeric_limits<int>::max();
    constexpr long long kMaxSeed = std::numeric_limits<uint32_t>::max();
    cli.set_version_flag("--version", std::string("revline ") + REVLINE_VERSION);
    cli.add_flag("--headless", o.headless,
                 "Run without a window, 1/60 s of simulated time per frame");
    cli.add_flag("--automation", o.automation,
                 "Read JSON commands from stdin, answer on stdout (with --headless)");
    // Kept as text so that an empty string can mean "not given" and the field in o keeps its
    // default.
    std::string seed, frames, fpsCap, attempts;
    cli.add_option("--seed", seed, "Seed of the random generator")
        ->check(problems.Number("--seed", 0, kMaxSeed));
    cli.add_option("--frames", frames, "Run this many frames (in the window: presented), then exit")
        ->check(problems.Number("--frames", 0, kMaxInt));
    // Not checked here, as the folder need not exist yet: a headless run creates it and tests it
    // in main before the game boots.
    cli.add_option("--profile", o.profileDir, "Folder for the profile, settings and screenshots");
    cli.add_option("--settings", o.settingsFile, "Settings file (JSON) over the shipped settings");
    cli.add_option("--remote", o.remoteFile,
                   "Remote values (JSON object) instead of the remote service");
    // main parses o.clock again and dereferences the result without a test, so it depends on this
    // check refusing what ParseLocalTime cannot read.
    cli.add_option("--clock", o.clock, "Device clock, local time such as 2021-03-01T12:00:00")
        ->check(problems.Check("--clock", [](const std::string& v) {
            std::string why;
            if (engine::Device::ParseLocalTime(v, &why)) return std::string();
            // The reason without its "clock time '...': " lead-in; the form is said once.
            if (size_t cut = why.find("': "); cut != std::string::npos) why.erase(0, cut + 3);
            // This reason would only repeat the expected form. Once cleared, no newline is added
            // and the error line has no brackets.
            if (why.rfind("not of the form", 0) == 0) why.clear();
            return "a local time YYYY-MM-DDTHH:MM:SS such as 2021-03-01T12:00:00" +
                   (why.empty() ? std::string() : "\n" + why);
        }));
    cli.add_option("--assets", o.assetsDir,
                   "Content folder to read instead of the shipped assets (for checking edited "
                   "content)")
        ->check(problems.Check("--assets", [](const std::string& v) {
            std::error_code ec;
            // The error_code overload does not throw; a path that is missing or cannot be examined
            // counts as no folder.
            if (std::filesystem::is_directory(v, ec)) return std::string();
            return std::string("a folder that exists, such as assets");
        }));
    cli.add_flag("--dev-logs", o.devLogs, "Print development logs");
    cli.add_flag("--dev", o.dev,
                 "Development build: with the remote level_editor on, the debug options panel "
                 "(F1) starts");
    cli.add_flag("--validate-content", o.validateContent,
                 "Check the content assets, print each violation, exit 1 on any");
    // The accepted names come from SceneNames(), but the help text spells them out by hand, so a
    // new scene has to be added there too.
    cli.add_option("--scene", o.scene,
                   "Start in this scene: race (the game), event (the timed event) or demo (the "
                   "engine demo)")
        ->check(problems.OneOf("--scene", SceneNames()));
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    std::string windowed;
    cli.add_option("--windowed", windowed, "Window size in pixels, WxH (default 540x1170)")
        ->check(problems.Check("--windowed", [](const std::string& v) {
            // Only the success of the parse matters here; the sizes are read again into o after
            // the parse.
            int w, h;
            return frontend::ParseWindowSize(v, w, h) ? std::string() : "WxH such as 720x1560";
        }));
    std::string screen;
    cli.add_option("--screen", screen,
                   "Headless: the screen size in pixels, WxH (default: the UI laid out at "
                   "1080x1920 on a 540x1170 device)")
        ->check(problems.Check("--screen", [](const std::string& v) {
            int w, h;
            return frontend::ParseWindowSize(v, w, h) ? std::string() : "WxH such as 800x600";
        }));
    cli.add_option("--language", o.language,
                   "The device language, an English name such as Turkish (default: from LANG)");
    // The flag is negative while the option is positive, so it is turned round after the parse.
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_option("--fps-cap", fpsCap, "Frames per second at most (0: no cap)")
        ->check(problems.Number("--fps-cap", 0, 1000));
    cli.add_option("--telemetry", o.telemetryFile,
                   "Chart of the first race that ends (or of the race running at exit): FILE.svg "
                   "or FILE.png")
        ->check(problems.Check("--telemetry", [](const std::string& v) {
            std::string problem = TelemetryPathProblem(v);
            return problem.empty() ? std::string()
                                   : "a FILE.svg or FILE.png in a folder that exists\n" + problem;
        }));
    cli.add_flag("--events", o.printEvents,
                 "Print the analytics outbox (one JSON line per event) and exit");
    cli.add_flag("--notifications", o.printNotifications,
                 "Print the scheduled reminders (one JSON line each) and exit");
    std::string openedFrom;
    // This checks the number's form only. Whether such a reminder exists needs the profile, so
    // main asks that later.
    cli.add_option("--opened-from-notification", openedFrom,
                   "Start as if opened by tapping the scheduled reminder ID")
        ->check(problems.Number("--opened-from-notification", 0, kMaxInt));
    cli.add_flag("--autoplay", o.autoplay,
                 "Headless: the bot plays --levels and prints one line per race");
    std::string levels;
    cli.add_option("--levels", levels, "Autoplay: the levels to play, A-B or A (default 1)")
        ->check(problems.Check("--levels", [](const std::string& v) {
            // The two levels are discarded; only the reason for a refusal is used, after the
            // newline.
            int a, b;
            std::string why;
            if (ParseLevelRange(v, a, b, &why)) return std::string();
            return "a level or a range such as 1-60, from level 1 on\n" + why;
        }));
    cli.add_option("--strategy", o.autoplayStrategy,
                   "Autoplay: when to shift up, green|early|late|never")
        ->check(problems.OneOf("--strategy", {"green", "early", "late", "never"}));
    cli.add_option("--ads", o.autoplayAds,
                   "Autoplay: take the ad choices, each ad finished|skipped|random")
        ->check(problems.OneOf("--ads", {"finished", "skipped", "random"}));
    cli.add_option("--attempts", attempts, "Autoplay: losses on a level before its skip is taken")
        ->check(problems.Number("--attempts", 1, 100));
    std::string modes;
    cli.add_option("--modes", modes,
                   "Autoplay: on takes the side modes whenever offered (drag race, bonus level, "
                   "chase, timed event); off declines them")
        ->check(problems.OneOf("--modes", {"on", "off"}));
    cli.add_option("--report", o.autoplayReport, "Autoplay: write the races as JSON to this file");
    cli.add_option("--snapshots", o.autoplaySnapshots,
                   "Autoplay: copy the profile to DIR/level-L before each level's first race");
    // CallForHelp and CallForVersion derive from ParseError, so their handlers must come first;
    // otherwise --help would be reported as an error with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::fputs(cli.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        // first is empty when the error is CLI11's own, such as an unknown flag; then its text is
        // reworded.
        const std::string line = problems.first.empty() ? ParseErrorLine(e) : problems.first;
        std::fprintf(stderr, "%s\n", line.c_str());
        return 2;
    }
    // Every value below passed its check above.
    long long n = 0;
    // The repeated WholeNumber call does the conversion, and n is rewritten before each use. The
    // highest seed, 4294967295, still fits uint32_t.
    if (!seed.empty() && WholeNumber(seed, 0, kMaxSeed, n)) o.seed = static_cast<uint32_t>(n);
    if (!frames.empty() && WholeNumber(frames, 0, kMaxInt, n)) o.frames = static_cast<int>(n);
    if (!fpsCap.empty() && WholeNumber(fpsCap, 0, 1000, n)) o.fpsCap = static_cast<int>(n);
    if (!attempts.empty() && WholeNumber(attempts, 1, 100, n))
        o.autoplayAttempts = static_cast<int>(n);
    // Assigned in each run: without --modes the text is empty and the result is false, the same as
    // off.
    o.autoplayModes = modes == "on";
    if (!openedFrom.empty() && WholeNumber(openedFrom, 0, kMaxInt, n))
        o.openedFromNotification = static_cast<int>(n);
    if (!windowed.empty()) frontend::ParseWindowSize(windowed, o.windowWidth, o.windowHeight);
    // o.screen is set only when the flag was given, so an absent flag stays distinguishable from a
    // size.
    if (!screen.empty()) {
        int w = 0, h = 0;
        frontend::ParseWindowSize(screen, w, h);
        o.screen = std::pair{w, h};
    }
    o.vsync = !noVsync;
    // No reason is asked for this time, since a bad range was already reported by the check.
    if (!levels.empty())
        ParseLevelRange(levels, o.autoplayFirstLevel, o.autoplayLastLevel, nullptr);
    // Flags without a value: the same form without the value.
    if (o.autoplay && (!o.headless || o.automation)) {
        // main looks at headless first, then autoplay, then automation. Without --headless the bot
        // would never start, and with --automation the commands on stdin would never be read.
        std::fprintf(stderr,
                     "revline: --autoplay: expected with --headless and without --automation\n");
        return 2;
    }
    // In a window main never reads commands, so the flag would have no effect.
    if (o.automation && !o.headless) {
        std::fprintf(stderr, "revline: --automation: expected with --headless\n");
        return 2;
    }
    // Done last because it reads files. The || stops at the first bad file, so a fault in both
    // still prints one line.
    if (!CheckJsonFile("--settings", o.settingsFile) || !CheckJsonFile("--remote", o.remoteFile))
        return 2;
    // Negative, so that main can tell it from an exit status.
    return -1;
}

}  // namespace app
