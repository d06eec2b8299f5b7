/*
 * Exercises the lookup that turns a type and a path into a shared object. Objects and generators
 * registered in code come before the loader for the type, and both results and misses are
 * remembered until something could change the answer. Load throws a ResourceError when nothing is
 * found, while TryLoad returns null. Resources keeps its state for the whole process, so the
 * fixture resets it around each test and points it at a temporary root.
 */
#include "engine/resources/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/resources/sprite.h"
#include "engine/resources/text_asset.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty root folder of its own and a Resources without registrations from the
// test before.
class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Reset();
        std::string pattern = (fs::temp_directory_path() / "revline-res-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. The finished name is read back from pattern.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Resources::SetRoot(root.string());
    }
    void TearDown() override {
        Resources::Reset();
        fs::remove_all(root);
    }
    void Write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next load looks for it.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    fs::path root;
};

// The message must let whoever reads the log fix the asset: the type and the path.
std::string LoadError(const std::function<void()>& load) {
    try {
        load();
    } catch (const ResourceError& e) {
        return e.what();
    }
    // Returned when the load unexpectedly succeeds. It contains none of the words the tests search
    // for, so they fail and print it. Exceptions other than ResourceError are not caught and fail
    // the test directly.
    return "(no error)";
}

TEST_F(ResourcesTest, MissingPathIsAnErrorNamingTypeAndPath) {
    std::string sprite = LoadError([] { Resources::Load<Sprite>("Other/NitroOn"); });
    EXPECT_NE(sprite.find("Sprite"), std::string::npos) << sprite;
    EXPECT_NE(sprite.find("'Other/NitroOn'"), std::string::npos) << sprite;

    std::string text = LoadError([] { Resources::Load<TextAsset>("Scriptables/Missing"); });
    EXPECT_NE(text.find("TextAsset"), std::string::npos) << text;
    EXPECT_NE(text.find("'Scriptables/Missing'"), std::string::npos) << text;
    EXPECT_NE(text.find(root.string()), std::string::npos)
        << "names the root it looked in: " << text;
}

TEST_F(ResourcesTest, TryLoadMissesQuietly) {
    LogCapture log;
    EXPECT_EQ(Resources::TryLoad<Sprite>("Other/NitroOn"), nullptr);
    EXPECT_EQ(Resources::TryLoad<TextAsset>("Nowhere/Nothing"), nullptr);
    // A miss through TryLoad is an ordinary answer for optional assets, so it must not leave
    // errors in the log.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, TextAssetPrefersJsonThenTxtThenTheExactName) {
    // Both LevelData files exist, so the result shows that json wins over txt.
    Write("Scriptables/LevelData.json", R"({"roads":[]})");
    Write("Scriptables/LevelData.txt", "not this one");
    Write("Names/rivals.txt", "Ada\nBora\n");
    Write("Names/list.csv", "a,b");

    auto level = Resources::Load<TextAsset>("Scriptables/LevelData");
    EXPECT_EQ(level->text, R"({"roads":[]})");
    // The asset keeps the path it was asked for, without the extension that was found.
    EXPECT_EQ(level->path, "Scriptables/LevelData");
    EXPECT_EQ(Resources::Load<TextAsset>("Names/rivals")->text, "Ada\nBora\n");
    // No list.csv.json or list.csv.txt exists, so the search ends at the exact name.
    EXPECT_EQ(Resources::Load<TextAsset>("Names/list.csv")->text, "a,b");
}

TEST_F(ResourcesTest, PathsThatLeaveTheRootAreRefused) {
    Write("inside.txt", "x");
    // The third path enters one folder and climbs two, which ends above the root even though it
    // does not begin with dots. The empty path is refused in the same way. The wording checked
    // below tells a refusal from a plain missing file.
    for (const char* path : {"../inside", "/etc/passwd", "a/../../inside", ""}) {
        std::string error = LoadError([&] { Resources::Load<TextAsset>(path); });
        EXPECT_NE(error.find("inside the root"), std::string::npos) << path << ": " << error;
    }
}

TEST_F(ResourcesTest, EveryLoadSharesOneObjectUntilTheCacheIsCleared) {
    Write("Scriptables/MapPool.json", "v1");
    auto first = Resources::Load<TextAsset>("Scriptables/MapPool");
    // Callers share one mutable object, so an edit made by one is seen by everyone who loads the
    // path later.
    first->text += "+edited in memory";
    auto second = Resources::Load<TextAsset>("Scriptables/MapPool");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(second->text, "v1+edited in memory");

    Write("Scriptables/MapPool.json", "v2");
    Resources::ClearCache();
    auto reloaded = Resources::Load<TextAsset>("Scriptables/MapPool");
    // first is still held here, so its address cannot have been reused and differing pointers
    // really mean a new object.
    EXPECT_NE(reloaded.get(), first.get());
    EXPECT_EQ(reloaded->text, "v2");
}

TEST_F(ResourcesTest, RegisteredObjectsAndGeneratorsServeTheirPath) {
    auto nitro = std::make_shared<Sprite>(Sprite{"Other/NitroOn", 256, 224, {}, "flat:nitro-on"});
    Resources::Register("Other/NitroOn", nitro);
    int built = 0;
    // The generator runs inside Load and counts its calls through the captured reference, which
    // shows when it runs and how often.
    Resources::Register<Sprite>("Other/Cash", [&] {
        ++built;
        // 64 by 64 pixels at four bytes each make 16384 bytes, so hasPixels is true for this
        // sprite.
        return std::make_shared<Sprite>(
            Sprite{"Other/Cash", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 255), ""});
    });
    EXPECT_EQ(built, 0) << "generated on first load, not at registration";

    EXPECT_EQ(Resources::Load<Sprite>("Other/NitroOn").get(), nitro.get());
    auto cash = Resources::Load<Sprite>("Other/Cash");
    EXPECT_TRUE(cash->hasPixels());
    EXPECT_EQ(Resources::Load<Sprite>("Other/Cash").get(), cash.get());
    EXPECT_EQ(built, 1);

    // A cleared cache regenerates, but keeps what was registered as an object.
    Resources::ClearCache();
    Resources::Load<Sprite>("Other/Cash");
    EXPECT_EQ(built, 2);
    EXPECT_EQ(Resources::Load<Sprite>("Other/NitroOn").get(), nitro.get());
    // Objects and generators are listed together, and by name: Cash comes first although NitroOn
    // was registered first.
    EXPECT_EQ(Resources::RegisteredPaths<Sprite>(),
              (std::vector<std::string>{"Other/Cash", "Other/NitroOn"}));

    // The same path under another type is a different resource.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("Other/NitroOn"), nullptr);
}

TEST_F(ResourcesTest, RegisteringAgainReplacesAndRegistrationBeatsTheLoader) {
    Write("Names/rivals.txt", "from disk");
    auto coded = std::make_shared<TextAsset>(TextAsset{"Names/rivals", "", "from code"});
    Resources::Register("Names/rivals", coded);
    EXPECT_EQ(Resources::Load<TextAsset>("Names/rivals")->text, "from code");
    // The path has already been loaded once, so replacing the registration must also displace the
    // remembered object, or the next load would still read "from code".
    Resources::Register("Names/rivals",
                        std::make_shared<TextAsset>(TextAsset{"Names/rivals", "", "newer"}));
    EXPECT_EQ(Resources::Load<TextAsset>("Names/rivals")->text, "newer");
}

TEST_F(ResourcesTest, GeneratorThatProducesNothingIsAnError) {
    // An empty pointer from a generator counts as a failure of Load and is not handed to the
    // caller as a null sprite.
    Resources::Register<Sprite>("Other/Broken", [] { return std::shared_ptr<Sprite>(); });
    std::string error = LoadError([] { Resources::Load<Sprite>("Other/Broken"); });
    EXPECT_NE(error.find("'Other/Broken'"), std::string::npos) << error;
}

// A type known only to this test, which shows that loaders can be added for types the engine does
// not define.
struct Prefab {
    std::string name;
};

TEST_F(ResourcesTest, LoaderPerTypeIsAskedForUnregisteredPaths) {
    std::vector<std::string> asked;
    Resources::RegisterLoader<Prefab>([&](const std::string& path) -> std::shared_ptr<Prefab> {
        asked.push_back(path);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Particles/WindParticle gives 0 and is built, while Other/FinishLine gives npos and
        // the loader declines with null.
        if (path.rfind("Particles/", 0) != 0) return nullptr;
        return std::make_shared<Prefab>(Prefab{path});
    });
    EXPECT_EQ(Resources::Load<Prefab>("Particles/WindParticle")->name, "Particles/WindParticle");
    Resources::Load<Prefab>("Particles/WindParticle");
    EXPECT_EQ(asked.size(), 1u) << "the loader's result is cached";
    EXPECT_EQ(Resources::TryLoad<Prefab>("Other/FinishLine"), nullptr);
    std::string error = LoadError([] { Resources::Load<Prefab>("Other/FinishLine"); });
    EXPECT_NE(error.find("Prefab"), std::string::npos) << error;
}

// A miss is remembered (a scene probes every language slot more than once),
// but never past what could make the path loadable.
TEST_F(ResourcesTest, AMissIsRememberedUntilSomethingCouldChangeTheAnswer) {
    // Both variables are captured by reference, so the test can make the asset appear later
    // without touching the loader.
    int asked = 0;
    bool present = false;
    Resources::RegisterLoader<Prefab>([&](const std::string& path) -> std::shared_ptr<Prefab> {
        ++asked;
        return present ? std::make_shared<Prefab>(Prefab{path}) : nullptr;
    });
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each entry is one event that must forget remembered misses. Moving the root counts even when
    // it is set to the same folder, and installing a loader counts even when it behaves like the
    // old one.
    const std::vector<Case> cases = {
        {"the cache is cleared", [] { Resources::ClearCache(); }},
        {"the root moves", [&] { Resources::SetRoot(root.string()); }},
        {"a loader is installed",
         [&] {
             Resources::RegisterLoader<Prefab>(
                 [&](const std::string& path) -> std::shared_ptr<Prefab> {
                     ++asked;
                     return present ? std::make_shared<Prefab>(Prefab{path}) : nullptr;
                 });
         }},
    };
    for (const Case& c : cases) {
        present = false;
        // Drops the object found by the previous case. Without this, the first probe would succeed
        // and there would be no miss to remember.
        Resources::ClearCache();
        asked = 0;
        EXPECT_EQ(Resources::TryLoad<Prefab>("Other/Late"), nullptr);
        EXPECT_EQ(Resources::TryLoad<Prefab>("Other/Late"), nullptr);
        // The first probe asks the loader and the second is answered from memory, so two probes
        // count as one.
        EXPECT_EQ(asked, 1) << c.what << ": the second probe of a miss asks no loader";
        EXPECT_NE(LoadError([] { Resources::Load<Prefab>("Other/Late"); }).find("'Other/Late'"),
                  std::string::npos)
            << c.what << ": a remembered miss is still an error naming the path";
        // The asset becomes available before the change runs, so the probe after it succeeds only
        // if the change dropped the miss.
        present = true;
        c.change();
        auto found = Resources::TryLoad<Prefab>("Other/Late");
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->name, "Other/Late");
    }

    // A registration at a missed path serves it at once.
    EXPECT_EQ(Resources::TryLoad<Sprite>("Other/Registered"), nullptr);
    auto sprite = std::make_shared<Sprite>();
    // No cache is cleared between the miss above and the probe below: registering has to override
    // the remembered miss by itself.
    Resources::Register<Sprite>("Other/Registered", sprite);
    EXPECT_EQ(Resources::TryLoad<Sprite>("Other/Registered"), sprite);

    // A text file written after a miss is read once the cache is cleared.
    EXPECT_EQ(Resources::TryLoad<TextAsset>("Localization/Welsh"), nullptr);
    Write("Localization/Welsh.txt", "Helo");
    // Writing the file does not notify Resources, so the cache is cleared to make it look at the
    // disk again.
    Resources::ClearCache();
    auto welsh = Resources::TryLoad<TextAsset>("Localization/Welsh");
    ASSERT_NE(welsh, nullptr);
    EXPECT_EQ(welsh->text, "Helo");
}

// Game code may let the error propagate: the frame loop logs it as one line
// that names the asset, and the next frames run on.
class LoadsMissingArt : public Behaviour {
  public:
    int updates = 0;
    // Throws on the first frame, since nothing is registered or stored at this path, and leaves
    // the error to whoever called Start.
    void Start() override { Resources::Load<Sprite>("BossSprites/Boss99"); }
    void Update() override { ++updates; }
};

TEST_F(ResourcesTest, UncaughtErrorInACallbackIsLoggedByTheFrameLoop) {
    World world;
    LogCapture log;
    // Create takes no world argument, so the World above has to exist first.
    auto* c = GameObject::Create("Panel")->AddComponent<LoadsMissingArt>();
    world.Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'BossSprites/Boss99'"));
    // Three frames give three updates, so the failed Start neither disables the component nor
    // costs it the update of that frame.
    EXPECT_EQ(c->updates, 3);
}

}  // namespace
