#include "app/automation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using app::Json;

app::Automation WithEcho() {
    app::Automation a;
    a.Register("count", [](const Json& cmd) -> Json { return {{"n", app::RequireInt(cmd, "n")}}; });
    return a;
}

TEST(AutomationTest, WholeNumbersOutsideThirtyTwoBitsAreRefusedNotWrapped) {
    app::Automation a = WithEcho();
    const std::pair<const char*, bool> cases[] = {
        {R"({"cmd":"count","n":2147483647})", true},
        {R"({"cmd":"count","n":-2147483648})", true},
        {R"({"cmd":"count","n":2147483648})", false},
        {R"({"cmd":"count","n":-2147483649})", false},
        {R"({"cmd":"count","n":4294967297})", false},            // once read as 1
        {R"({"cmd":"count","n":18446744073709551615})", false},  // once read as -1
        {R"({"cmd":"count","n":1.5})", false},
        {R"({"cmd":"count","n":"7"})", false},
    };
    for (auto [line, ok] : cases) {
        const Json answer = a.Execute(line);
        EXPECT_EQ(answer["ok"], ok) << line << " -> " << answer.dump();
        if (ok) {
            EXPECT_EQ(answer["n"], Json::parse(line)["n"]) << line;
        } else {
            EXPECT_NE(answer["error"].get<std::string>().find("from -2147483648 to 2147483647"),
                      std::string::npos)
                << line;
        }
    }
}

TEST(AutomationTest, AnErrorQuotingAHugeValueIsCutAndSaysHowMuch) {
    app::Automation a = WithEcho();
    const std::string huge(10'000'000, 'x');
    const Json answer = a.Execute(R"({"cmd":"count","n":")" + huge + R"("})");
    ASSERT_EQ(answer["ok"], false);
    const std::string error = answer["error"];
    EXPECT_LT(error.size(), 400u);
    EXPECT_NE(error.find("count: \"n\" must be a whole number"), std::string::npos) << error;
    EXPECT_NE(error.find("more bytes)"), std::string::npos) << error;

    // An unknown command's name is quoted too; cut on a character boundary.
    std::string name;
    for (int i = 0; i < 500; ++i) name += "\u00e9";  // two bytes each
    const Json unknown = a.Execute(R"({"cmd":")" + name + R"("})");
    const std::string text = unknown["error"];
    EXPECT_LT(text.size(), 400u);
    EXPECT_NO_THROW((void)Json(text).dump()) << "still valid UTF-8";
    // A short error stays whole.
    EXPECT_EQ(a.Execute(R"({"cmd":"fly"})")["error"], "unknown command 'fly'");
}

// Keys kept in order are looked up one by one as they are added: 80,000 of
// them once took five seconds to parse. Such a line is refused unparsed.
TEST(AutomationTest, ALineOfManyThousandKeysIsRefusedBeforeParsing) {
    app::Automation a;
    size_t seen = 0;
    a.Register("values", [&](const Json& cmd) -> Json {
        seen = cmd.size();
        return Json::object();
    });
    auto line = [](int keys) {
        std::string text = R"({"cmd":"values")";
        for (int i = 0; i < keys; ++i) text += ",\"k" + std::to_string(i) + "\":1";
        return text + "}";
    };
    const Json refused = a.Execute(line(80000));
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused["error"].get<std::string>().find("more than 4096 object members"),
              std::string::npos)
        << refused.dump();
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(a.Execute(line(4095))["ok"], true) << "the cmd field and 4095 values";
    EXPECT_EQ(seen, 4096u);
    // Colons inside strings are text, not members.
    EXPECT_EQ(a.Execute(R"({"cmd":"values","t":")" + std::string(10000, ':') + R"("})")["ok"],
              true);
}

}  // namespace
