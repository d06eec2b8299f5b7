/*
 * Checks a process-wide configuration store: how it converts values, how staged overrides take
 * effect, and which source wins at start. Since the store is a singleton, the fixture resets it
 * before and after each test so values cannot leak between them. Most tests load a document and
 * then read it with a default that differs from the stored number, so the result tells which
 * source answered. The fetch tests run against a local server, once plain and once over TLS.
 */
#include "publisher/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/local_server.h"
#include "engine/core/log.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::LocalServer;
namespace fs = std::filesystem;

namespace {

class RemoteConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        config.Reset();
        // Only the process id goes into the name, so tests in one process reuse the same path and
        // depend on TearDown to empty it.
        dir = fs::temp_directory_path() / ("revline-remote-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        config.Reset();
        fs::remove_all(dir);
    }
    // The temporary stream closes before the path is returned, so callers can load the file at
    // once.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    RemoteConfig& config = RemoteConfig::GetInstance();
    fs::path dir;
};

TEST_F(RemoteConfigTest, TypedLookupsAcceptTheirFormsAndOtherwiseKeepTheDefault) {
    ASSERT_TRUE(config.LoadDocument(R"({
        "i": 4, "i_text": "12", "i_whole": 5.0, "i_frac": 2.5, "i_word": "four",
        "f": 0.25, "f_int": 3, "f_text": "1.5", "f_bad": [1],
        "b": false, "b_text": "true", "b_num": 1,
        "s": "GEAR", "s_num": 7
    })",
                                    "test"));
    // Capturing starts after the load, so the warning count below belongs to the lookups alone.
    LogCapture log;
    EXPECT_EQ(config.GetInt("i", 0), 4);
    EXPECT_EQ(config.GetInt("i_text", 0), 12);
    EXPECT_EQ(config.GetInt("i_whole", 0), 5);
    // A double is taken as an integer only when it is whole: 5.0 gave 5 above, while 2.5 falls
    // back to 9.
    EXPECT_EQ(config.GetInt("i_frac", 9), 9);
    EXPECT_EQ(config.GetInt("i_word", 9), 9);
    EXPECT_EQ(config.GetInt("absent", 9), 9);
    EXPECT_FLOAT_EQ(config.GetFloat("f", 0), 0.25f);
    EXPECT_FLOAT_EQ(config.GetFloat("f_int", 0), 3.0f);
    EXPECT_FLOAT_EQ(config.GetFloat("f_text", 0), 1.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("f_bad", 2), 2.0f);
    EXPECT_FALSE(config.GetBool("b", true));
    EXPECT_TRUE(config.GetBool("b_text", false));
    // The result equals the default here, so it is the warning count that shows the number 1 being
    // refused as a boolean.
    EXPECT_FALSE(config.GetBool("b_num", false));
    EXPECT_EQ(config.Get("s", "x"), "GEAR");
    EXPECT_EQ(config.Get("s_num", "x"), "x");
    // The five are i_frac, i_word, f_bad, b_num and s_num. The absent key keeps its default
    // without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "'i_word' = \"four\" is not an integer; its default stands"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'f_bad' = [1] is not a number"));
    config.GetInt("i_word", 9);  // asked again: no second warning
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

TEST_F(RemoteConfigTest, DocumentThatIsNotAnObjectLeavesEveryDefault) {
    // Nested past the bound: the lookup's warning would write the value out by recursion.
    const std::string deep =
        "{\"ad_interval\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const std::string& text : {std::string("{not json"), std::string("[1,2]"),
                                    std::string("\"text\""), std::string(), deep}) {
        // Cut to 40 characters because the nested case is over 200000 characters long.
        SCOPED_TRACE(text.substr(0, 40));
        LogCapture log;
        EXPECT_FALSE(config.LoadDocument(text, "remote.json"));
        EXPECT_EQ(config.GetInt("ad_interval", 30), 30);
        // The count spans the load and the lookup: the refused document gives one warning, and
        // reading a key afterwards adds none.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "remote.json is not a JSON object"));
    }
}

TEST_F(RemoteConfigTest, StagedOverridesApplyFromTheNextSceneAndStay) {
    config.LoadDocument(R"({"ad_interval": 10, "time_scale": 2})", "test");
    // The returned string is the error text, empty on success. An array is refused because
    // overrides have to be key and value pairs.
    EXPECT_NE(config.StageOverrides(nlohmann::json::array()), "");
    EXPECT_EQ(config.StageOverrides({{"ad_interval", 45}}), "");
    EXPECT_EQ(config.GetInt("ad_interval", 0), 10);  // not before the scene loads
    config.ApplyStaged();
    EXPECT_EQ(config.GetInt("ad_interval", 0), 45);
    // Overrides are merged key by key, so a key they do not mention keeps its loaded value.
    EXPECT_FLOAT_EQ(config.GetFloat("time_scale", 0), 2.0f);
    // A later document does not displace an applied override: the value stays 45, not 11.
    config.LoadDocument(R"({"ad_interval": 11})", "refetch");
    EXPECT_EQ(config.GetInt("ad_interval", 0), 45);
}

TEST_F(RemoteConfigTest, OverrideFileWinsAndBundledFileIsTheLastResort) {
    RemoteSources s;
    s.bundledFile = Write("remote.json", R"({"ad_interval": 1})");
    config.LoadAtStart(s);
    EXPECT_EQ(config.GetInt("ad_interval", 0), 1);
    s.overrideFile = Write("mine.json", R"({"ad_interval": 2})");
    config.LoadAtStart(s);
    EXPECT_EQ(config.GetInt("ad_interval", 0), 2);
    LogCapture log;
    s.overrideFile = dir / "missing.json";
    config.LoadAtStart(s);
    // A named override file that cannot be read does not fall through to the bundled one: the
    // result is the caller's 0, neither the bundled 1 nor the 2 loaded before.
    EXPECT_EQ(config.GetInt("ad_interval", 0), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
}

class RemoteConfigFetchTest : public RemoteConfigTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(RemoteConfigFetchTest, FetchedDocumentIsCachedForAnOfflineStart) {
    // Atomic because the test thread changes it while the server's threads read it.
    std::atomic<int> status = 200;
    LocalServer server(GetParam());
    server.server().Get("/remote", [&](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(R"({"ad_interval": 77})", "application/json");
    });
    server.Start();
    RemoteSources s;
    s.url = server.Url("/remote");
    s.caFile = server.caFile();
    s.cacheFile = dir / "cache" / "remote-cache.json";
    // The bundled 1 and the served 77 differ, so each lookup below shows where its value came
    // from.
    s.bundledFile = Write("remote.json", R"({"ad_interval": 1})");
    config.LoadAtStart(s);
    EXPECT_EQ(config.GetInt("ad_interval", 0), 77);
    ASSERT_TRUE(fs::exists(s.cacheFile));

    status = 500;  // the service is down: the cached values stand
    LogCapture log;
    config.LoadAtStart(s);
    EXPECT_EQ(config.GetInt("ad_interval", 0), 77);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "status 500"));

    // With the cache gone too, the bundled document must also replace the 77 still held in memory
    // from the previous load.
    fs::remove(s.cacheFile);  // down and never fetched: the bundled document
    config.LoadAtStart(s);
    EXPECT_EQ(config.GetInt("ad_interval", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(PlainAndTls, RemoteConfigFetchTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Tls" : "Plain"; });

}  // namespace
