/*
 * Runs a table of addresses through the opener's check and compares the result, the refusal text
 * and the log for each. A recording callback stands in for the system's opener, so the test can
 * prove which addresses got through.
 */
#include "engine/device/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

TEST(UrlOpenerTest, OnlyHttpsAddressesReachTheOpener) {
    std::vector<std::string> opened;
    // The callback refers to a local list, so it must not be called after this test returns.
    engine::UrlOpener::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Row {
        const char* url;
        const char* why;  // part of the refusal; "" when opened
    };
    const Row rows[] = {
        {"https://store.example/app?id=1", ""},
        {"HTTPS://store.example/app", ""},
        {"http://store.example/app", "is not an https address"},
        {"file:///etc/passwd", "is not an https address"},
        {"--help", "is not an https address"},
        {"https://", "names no host"},
        {"https:///path", "names no host"},
        {"https://store.example/a b", "a space or a control character"},
        {"https://store.example/\n", "a space or a control character"},
        {"", "is not an https address"},
    };
    for (const Row& row : rows) {
        // Made before Open so that the refusal is logged while the capture exists.
        engine::LogCapture log;
        const bool expectOpened = std::string(row.why).empty();
        EXPECT_EQ(engine::UrlOpener::Open(row.url), expectOpened) << row.url;
        EXPECT_EQ(engine::UrlOpener::Check(row.url).find(row.why) != std::string::npos, true)
            << row.url;
        if (!expectOpened) EXPECT_TRUE(log.Contains(engine::LogLevel::Error, row.why)) << row.url;
    }
    // Comparing the whole list shows that no refused address was passed on and that the capital
    // letters were kept.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/app?id=1",
                                                "HTTPS://store.example/app"}));
    // Eight refused rows follow this address, so a refusal does not replace the last opened one.
    EXPECT_EQ(engine::UrlOpener::lastOpened(), "HTTPS://store.example/app");
    engine::UrlOpener::Reset();
    EXPECT_EQ(engine::UrlOpener::lastOpened(), "");
}

}  // namespace
