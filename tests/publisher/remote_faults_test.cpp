// The remote document cut off on its way: the body ends mid-document, or the
// connection closes before the length the answer announced. Neither may
// replace the cached values or the cache file; the log names the failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../support/local_server.h"
#include "engine/core/log.h"
#include "publisher/remote_config.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::LocalServer;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened reads as an
// empty string.
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RemoteDocumentFaultsTest, ATruncatedDocumentKeepsTheCachedValuesAndTheCache) {
    RemoteConfig& config = RemoteConfig::GetInstance();
    // The store is shared by the whole process, so values left by another test are cleared first.
    config.Reset();
    const fs::path dir =
        fs::temp_directory_path() / ("revline-remote-cut-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string whole = R"({"ad_interval": 77, "gear_Text": "GEAR", "bossLevelDensity": 6})";
    std::atomic<int> answer{0};  // 0 whole, 1 cut body, 2 connection closed early
    LocalServer server(false);
    server.server().Get("/remote", [&](const httplib::Request&, httplib::Response& res) {
        switch (answer.load()) {
            case 0:
                res.set_content(whole, "application/json");
                break;
            case 1:
                // The document is 63 characters long, so the cut keeps 31: it ends after the key
                // "gear_Text", before its colon, and cannot parse.
                res.set_content(whole.substr(0, whole.size() / 2), "application/json");
                break;
            default:
                // Announces the whole length, sends half, then drops the connection.
                res.set_content_provider(whole.size(), "application/json",
                                         [&](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The provider is called again at offset 31 for the
                                             // remaining 32 bytes; returning false there makes the
                                             // server abandon the response.
                                             if (offset > 0) return false;
                                             sink.write(whole.data(), whole.size() / 2);
                                             return true;
                                         });
                break;
        }
    });
    server.Start();
    RemoteSources s;
    s.url = server.Url("/remote");
    s.cacheFile = dir / "remote-cache.json";
    // Holds 1, so falling back to the bundled file instead of the cache would show up as a wrong
    // value.
    s.bundledFile = dir / "remote.json";
    std::ofstream(s.bundledFile) << R"({"ad_interval": 1})";
    config.LoadAtStart(s);
    ASSERT_EQ(config.GetInt("ad_interval", 0), 77);
    // Taken after one complete fetch; both faulty answers are compared with these bytes.
    const std::string cached = ReadWhole(s.cacheFile);

    for (int cut : {1, 2}) {
        answer = cut;
        LogCapture log;
        config.LoadAtStart(s);
        EXPECT_EQ(config.GetInt("ad_interval", 0), 77) << "answer " << cut;
        // The first half already contains ad_interval with 77, so a partial read could pass the
        // check above. This key's value lies beyond the cut and exposes it.
        EXPECT_EQ(config.Get("gear_Text", ""), "GEAR") << "answer " << cut;
        EXPECT_EQ(ReadWhole(s.cacheFile), cached) << "answer " << cut;
        // Either level will do, because the two faults may be reported differently; silence is
        // what fails.
        EXPECT_GE(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 1) << "answer " << cut;
    }
    config.Reset();
    fs::remove_all(dir);
}

}  // namespace
