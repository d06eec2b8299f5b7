// F12's pictures: one new file per press in the screenshot folder, whatever
// is already there.
#include "frontend/screenshot_names.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "frontend/front_end.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own and a UTC clock, so kNoon turns into 20210101-120000
// whatever zone the machine is set to.
class ScreenshotNamesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied because the pointer from getenv may go stale once setenv changes TZ;
        // nullopt keeps "not set" apart from "set to an empty string" for TearDown.
        const char* tz = std::getenv("TZ");
        savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
        // mkdtemp overwrites the six X's in place, so it needs this writable string. The folder
        // member is set only after it succeeds; TearDown runs even after a failed SetUp, and then
        // finds an empty path to remove.
        std::string name = (fs::temp_directory_path() / "revline-shots-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override {
        if (savedTz)
            setenv("TZ", savedTz->c_str(), 1);
        else
            unsetenv("TZ");
        // Local time conversions may go on using the old zone until tzset reads the restored TZ.
        tzset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The temporary stream closes at the end of the statement, so the file is on disk when this
    // returns.
    void Touch(const std::string& name) { std::ofstream(folder / name) << "taken"; }

    static constexpr std::time_t kNoon = 1609502400;  // 2021-01-01 12:00:00 UTC
    fs::path folder;
    std::optional<std::string> savedTz;
};

TEST_F(ScreenshotNamesTest, TakesTheFirstCounterNoFileHas) {
    struct Case {
        const char* what;
        std::vector<std::string> present;
        std::string expected;
    } cases[] = {
        {"empty folder", {}, "revline-20210101-120000-1.png"},
        {"one taken this second",
         {"revline-20210101-120000-1.png"},
         "revline-20210101-120000-2.png"},
        {"a gap is filled",
         {"revline-20210101-120000-1.png", "revline-20210101-120000-3.png"},
         "revline-20210101-120000-2.png"},
        {"another second's pictures do not count",
         {"revline-20210101-115959-1.png"},
         "revline-20210101-120000-1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one folder. Left in place, the gap row's -1 picture would turn the last
        // row's expected -1 into a higher counter.
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            fs::remove_all(e.path());
        for (const std::string& name : c.present) Touch(name);
        EXPECT_EQ(frontend::NextScreenshotPath(folder, kNoon), folder / c.expected);
    }
}

TEST_F(ScreenshotNamesTest, AFolderOrALinkAtTheNameIsNeverWrittenThrough) {
    fs::create_directory(folder / "revline-20210101-120000-1.png");
    // A check that follows links reports a dangling one as absent, and opening that name for
    // writing would create gone.png. The link has to count as taken, just like the directory at 1,
    // which leaves 3.
    fs::create_symlink(folder / "gone.png", folder / "revline-20210101-120000-2.png");  // dangling
    EXPECT_EQ(frontend::NextScreenshotPath(folder, kNoon),
              folder / "revline-20210101-120000-3.png");
}

// Two presses of F12 in the window within one second: two pictures, in the
// screenshot folder made for them, and the first one is left as it was.
TEST_F(ScreenshotNamesTest, EachPressOfF12SavesANewPictureInTheFolder) {
    // SDL reads the driver name when its video part starts, so this has to come before Create.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    frontend::FrontEndSettings s;
    s.window.hidden = true;
    s.window.width = 90;
    s.window.height = 160;
    s.audio = false;
    s.screenshotFolder = folder / "screenshots";
    std::string error;
    auto fe = frontend::FrontEnd::Create(s, &error);
    ASSERT_TRUE(fe) << "no offscreen front end (OpenGL 3.3 on the offscreen driver): " << error;
    engine::World world;

    // Holds the pictures in the order of the presses, which a directory listing does not promise:
    // seen[0] is the first press's.
    std::vector<fs::path> seen;
    for (int press = 0; press < 2; ++press) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_F12;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // The key is released within the same round, so the second round is a new press and not a
        // held key.
        e.type = SDL_KEYUP;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        fe->PollEvents(world);
        fe->Frame(world);
        std::set<fs::path> now;
        for (const fs::directory_entry& f : fs::directory_iterator(s.screenshotFolder))
            now.insert(f.path());
        // Exactly one more file per press: 1 after the first, 2 after the second. An overwritten
        // picture would leave the count at 1.
        ASSERT_EQ(now.size(), seen.size() + 1u) << "press " << press;
        for (const fs::path& p : now)
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
        if (press == 0) {
            // Marks the first picture, so a second write over it would show.
            std::ofstream(seen[0], std::ios::app) << "kept";
        }
    }
    EXPECT_EQ(seen[0].extension(), ".png");
    // rfind with position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(seen[0].filename().string().rfind("revline-", 0), 0u) << seen[0];
    EXPECT_NE(seen[0], seen[1]);
    std::ifstream first(seen[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "kept");
}

}  // namespace
