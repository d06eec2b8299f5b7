// The real binary started with bad flags and bad files, and headless runs
// that must leave the player's own folders alone. Each run gets a home of its
// own (HOME, the XDG folders and TMPDIR point into it), so nothing here can
// touch the machine's real profile.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;  // exit status, or 128 + signal
    std::string out, err;
    int ErrLines() const {
        int n = 0;
        for (char c : err) n += c == '\n';
        return n;
    }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        home = fs::temp_directory_path() /
               ("revline-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(home);
        fs::create_directories(home / "tmp");
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(home, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(home, ec);
    }

    // Runs revline with `args` and `input` on stdin, in this test's home.
    Outcome Start(std::vector<std::string> args, const std::string& input = "") {
        const fs::path in = home / "stdin", out = home / "stdout", err = home / "stderr";
        std::ofstream(in, std::ios::binary) << input;
        pid_t pid = fork();
        if (pid == 0) {
            int fdIn = ::open(in.c_str(), O_RDONLY),
                fdOut = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                fdErr = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fdIn, 0);
            dup2(fdOut, 1);
            dup2(fdErr, 2);
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
            setenv("TMPDIR", (home / "tmp").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            alarm(120);  // a run that never ends fails as a signal, not a hung suite
            args.insert(args.begin(), REVLINE_BINARY);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(REVLINE_BINARY, argv.data());
            _exit(127);
        }
        int raw = 0;
        waitpid(pid, &raw, 0);
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }

    // Every file under `dir`, with its size, one per line.
    static std::string Listing(const fs::path& dir) {
        std::string list;
        std::error_code ec;
        if (!fs::exists(dir, ec)) return "(none)";
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            list += e.path().lexically_relative(dir).string() +
                    (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/") + "\n";
        return list;
    }

    fs::path home;
};

// ---- flag errors ------------------------------------------------------------------

TEST_F(CommandLineTest, EveryBadFlagIsOneLineNamingFlagValueAndExpectation) {
    fs::create_directories(home / "folder.json");
    std::ofstream(home / "broken.json") << "{\"a\": 1,\n  \"b\": }\n";
    std::ofstream(home / "list.json") << "[1, 2]";
    std::ofstream(home / "deep.json")
        << "{\"nitroTotalValue\":" << std::string(100000, '[') << std::string(100000, ']') << "}";
    const std::string h = home.string();
    const struct Case {
        std::vector<std::string> args;
        std::string line;  // the whole line expected on stderr, without its newline
    } cases[] = {
        {{"--frames", "-1"},
         "revline: --frames '-1': expected a whole number from 0 to 2147483647"},
        {{"--frames", "1e3"},
         "revline: --frames '1e3': expected a whole number from 0 to 2147483647"},
        {{"--seed", "abc"}, "revline: --seed 'abc': expected a whole number from 0 to 4294967295"},
        {{"--seed", "4294967296"},
         "revline: --seed '4294967296': expected a whole number from 0 to 4294967295"},
        {{"--fps-cap", "2000"},
         "revline: --fps-cap '2000': expected a whole number from 0 to 1000"},
        {{"--strategy", "fast"},
         "revline: --strategy 'fast': expected one of green, early, late, never"},
        {{"--scene", "menu"}, "revline: --scene 'menu': expected one of race, event, demo"},
        {{"--headless", "--screen", "800"},
         "revline: --screen '800': expected WxH such as 800x600"},
        {{"--headless", "--screen", "32x32"},
         "revline: --screen '32x32': expected WxH such as 800x600"},
        {{"--clock", "2021-13-01T00:00:00"},
         "revline: --clock '2021-13-01T00:00:00': expected a local time YYYY-MM-DDTHH:MM:SS such "
         "as "
         "2021-03-01T12:00:00 (month 13 is outside 1..12)"},
        // The parser's own position of the syntax error.
        {{"--remote", h + "/broken.json"},
         "revline: --remote '" + h +
             "/broken.json': expected a JSON object (parse error at line 2, column 8: syntax error "
             "while parsing value - unexpected '}'; expected '[', '{', or a literal)"},
        {{"--remote", h + "/list.json"},
         "revline: --remote '" + h +
             "/list.json': expected a JSON object (the file holds a JSON array)"},
        {{"--remote", h + "/folder.json"},
         "revline: --remote '" + h +
             "/folder.json': expected a JSON file (it is a folder, not a file)"},
        {{"--settings", h + "/folder.json"},
         "revline: --settings '" + h +
             "/folder.json': expected a JSON file (it is a folder, not a file)"},
        {{"--remote", h + "/deep.json"},
         "revline: --remote '" + h +
             "/deep.json': expected a JSON object (nested deeper than 64 levels "
             "at line 1, column 83)"},
        {{"--settings", h + "/none.json"},
         "revline: --settings '" + h +
             "/none.json': expected a JSON file (No such file or directory)"},
        {{"--assets", h + "/nowhere"},
         "revline: --assets '" + h + "/nowhere': expected a folder that exists, such as assets"},
        {{"--bogus"}, "revline: unknown argument '--bogus' (see --help)"},
        {{"--seed"}, "revline: --seed: expected a value after it (see --help)"},
    };
    // Flags that take no value, out of place.
    for (const auto& [args, line] :
         {std::pair<std::vector<std::string>, std::string>{
              {"--automation"}, "revline: --automation: expected with --headless"},
          {{"--autoplay"},
           "revline: --autoplay: expected with --headless and without --automation"}}) {
        Outcome r = Start(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, line + "\n");
    }
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome r = Start(args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, c.line + "\n");
    }
}

// ---- headless runs and the player's folders ------------------------------------------

// Without --profile a headless run plays on a temporary profile, removed when
// it ends; `--events` reads the player's outbox without writing beside it.
TEST_F(CommandLineTest, HeadlessRunsWithoutProfileLeaveThePlayersFoldersAlone) {
    // A player who has played: a profile and an outbox with one event.
    Outcome seed =
        Start({"--headless", "--automation", "--profile", (home / "data" / "revline").string()},
              "{\"cmd\":\"tap\",\"handler\":\"PlayArea.LevelStarter\"}\n{\"cmd\":\"quit\"}\n");
    ASSERT_EQ(seed.status, 0) << seed.err;
    const std::string before =
        Listing(home / "data") + Listing(home / "config") + Listing(home / "state");
    ASSERT_NE(before.find("profile.db"), std::string::npos) << before;

    const struct {
        std::vector<std::string> args;
        std::string input;
    } runs[] = {
        {{"--headless", "--frames", "120"}, ""},
        {{"--headless", "--automation"},
         "{\"cmd\":\"setProfile\",\"key\":\"totalCoin\",\"type\":\"int\",\"value\":999}\n"
         "{\"cmd\":\"step\",\"frames\":60}\n{\"cmd\":\"quit\"}\n"},
        {{"--events"}, ""},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.args.back());
        Outcome r = Start(run.args, run.input);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Listing(home / "data") + Listing(home / "config") + Listing(home / "state"),
                  before);
        EXPECT_EQ(Listing(home / "tmp"), "") << "the temporary profile is removed";
    }
    // What --events printed is the player's outbox.
    Outcome events = Start({"--events"});
    EXPECT_NE(events.out.find("\"kind\":\"levelStarted\""), std::string::npos) << events.out;
}

// A profile folder that cannot be written ends a headless run at once: a bot
// or a test must not play on, save nothing and report success.
TEST_F(CommandLineTest, UnusableProfileEndsAHeadlessRunWithOneLine) {
    std::ofstream(home / "a-file") << "not a folder";
    fs::create_directories(home / "read-only");
    fs::permissions(home / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    // Root writes through a read-only mode; that row cannot fail there.
    const bool modesHold = ::access((home / "read-only").c_str(), W_OK) != 0;
    const struct {
        fs::path profile;
        std::string why;
        bool check;
    } cases[] = {
        {home / "a-file", "Not a directory", true},
        {home / "a-file" / "below", "Not a directory", true},
        {home / "read-only", "Permission denied", modesHold},
    };
    for (const auto& c : cases) {
        if (!c.check) continue;
        SCOPED_TRACE(c.profile.string());
        for (const auto& mode : {std::vector<std::string>{"--frames", "10"},
                                 std::vector<std::string>{"--autoplay", "--levels", "1"}}) {
            std::vector<std::string> args = {"--headless", "--profile", c.profile.string()};
            args.insert(args.end(), mode.begin(), mode.end());
            Outcome r = Start(args);
            EXPECT_EQ(r.status, 2);
            EXPECT_EQ(r.ErrLines(), 1) << r.err;
            EXPECT_EQ(r.err.rfind(
                          "revline: --profile '" + c.profile.string() + "': expected a folder", 0),
                      0u)
                << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            EXPECT_EQ(r.out, "") << "nothing was played";
        }
    }
}

// ---- another content folder --------------------------------------------------------

// A copy of the content, damaged, is checked and refused by name while the
// shipped files stay as they are; the game run on it says no race was built.
TEST_F(CommandLineTest, AnAssetsFolderNamedOnTheCommandLineIsTheOneRead) {
    const fs::path copy = home / "assets";
    fs::copy(REVLINE_ASSETS, copy, fs::copy_options::recursive);
    const std::string shipped = ReadAll(fs::path(REVLINE_ASSETS) / "Scriptables/LevelData.json");
    Outcome sound = Start({"--validate-content", "--assets", copy.string()});
    EXPECT_EQ(sound.status, 0) << sound.err;
    EXPECT_NE(sound.out.find("content OK"), std::string::npos) << sound.out;

    std::ofstream(copy / "Scriptables/LevelData.json", std::ios::trunc) << "{\"x\":";
    Outcome damaged = Start({"--validate-content", "--assets", copy.string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.out.find("Scriptables/LevelData.json is not valid JSON"), std::string::npos)
        << damaged.out;
    EXPECT_NE(damaged.out.find("violations in " + copy.string()), std::string::npos) << damaged.err;
    Outcome run = Start({"--headless", "--frames", "30", "--assets", copy.string()});
    EXPECT_EQ(run.status, 1) << run.err;

    // The shipped content was not touched, and still passes.
    EXPECT_EQ(ReadAll(fs::path(REVLINE_ASSETS) / "Scriptables/LevelData.json"), shipped);
    EXPECT_EQ(Start({"--validate-content"}).status, 0);
}

// ---- files in the way ------------------------------------------------------------------

TEST_F(CommandLineTest, AStoredSettingsFileThatIsAFolderIsNamedAndTheGameRuns) {
    fs::create_directories(home / "profile" / "settings.json");
    Outcome r = Start({"--headless", "--frames", "5", "--profile", (home / "profile").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find((home / "profile" / "settings.json").string() + ": it is a folder"),
              std::string::npos)
        << r.err;
}

// The window build stops after --frames presented frames, as a headless run does.
TEST_F(CommandLineTest, TheWindowStopsAfterTheFramesAsked) {
    Outcome r = Start({"--frames", "3", "--no-vsync", "--profile", (home / "profile").string()});
    EXPECT_EQ(r.status, 0) << r.err;
}

// An automation line nested past the bound is refused like any bad line, and
// the game goes on answering.
TEST_F(CommandLineTest, DeeplyNestedAutomationLinesAreRefused) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    Outcome r = Start({"--headless", "--automation"},
                      "{\"cmd\":\"remote\",\"values\":{\"a\":" + deep + "}}\n" + deep +
                          "\n{\"cmd\":\"step\",\"frames\":1}\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<nlohmann::json> answers;
    for (std::string line; std::getline(lines, line);)
        answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 4u) << r.out;
    for (int i : {0, 1}) {
        EXPECT_EQ(answers[i]["ok"], false);
        EXPECT_NE(answers[i]["error"].get<std::string>().find("nested deeper than 64 levels"),
                  std::string::npos)
            << answers[i].dump();
    }
    EXPECT_EQ(answers[2]["ok"], true);
}

}  // namespace

// ---- reminders ----------------------------------------------------------------------

// A run schedules the reminders, `--notifications` lists them, and a start
// opened from one reports it; an id no reminder has is one line.
TEST_F(CommandLineTest, RemindersAreListedAndAStartOpenedFromOneReportsIt) {
    const std::string profile = (home / "profile").string();
    std::ofstream(home / "remote.json")
        << R"({"notification_v2_active": true, "notification_day_count": 3,
               "push_notification_header": "Race!<SPLIT>Gears!<SPLIT>Nitro!",
               "push_notification_text": "Come back"})";
    const std::string remote = (home / "remote.json").string();
    Outcome first = Start({"--headless", "--profile", profile, "--remote", remote, "--frames", "2",
                           "--clock", "2021-03-01T20:00:00"});
    ASSERT_EQ(first.status, 0) << first.err;

    Outcome list = Start({"--profile", profile, "--notifications"});
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(list.out);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["fireTime"], "2021-03-02T19:19:00");
    EXPECT_EQ(lines[2]["fireTime"], "2021-03-04T19:19:00");
    EXPECT_EQ(lines[1]["title"], "Gears!");
    EXPECT_EQ(lines[1]["channel"], "brisko_push_channel");

    Outcome opened = Start({"--headless", "--profile", profile, "--remote", remote, "--frames", "2",
                            "--opened-from-notification", "1"});
    ASSERT_EQ(opened.status, 0) << opened.err;
    Outcome events = Start({"--profile", profile, "--events"});
    EXPECT_NE(events.out.find(R"("name":"push_notification_tapped")"), std::string::npos)
        << events.out;
    EXPECT_NE(events.out.find(R"("header":"Gears!")"), std::string::npos) << events.out;

    Outcome unknown = Start(
        {"--headless", "--profile", profile, "--frames", "1", "--opened-from-notification", "99"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err,
              "revline: --opened-from-notification '99': expected the id of a scheduled reminder "
              "(no reminder 99 is scheduled in this profile)\n");
    Outcome word = Start({"--headless", "--opened-from-notification", "abc"});
    EXPECT_EQ(word.status, 2);
    EXPECT_EQ(word.err,
              "revline: --opened-from-notification 'abc': expected a whole number from 0 to "
              "2147483647\n");
}
