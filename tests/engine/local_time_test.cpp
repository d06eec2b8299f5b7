/*
 * Checks the conversion between text and moments in local time, both ways and with either
 * separator. Each test first sets TZ through ScopedEnv, because the same text means a different
 * moment in another zone. Parse returns an optional moment and can fill an error string, and
 * Format turns the moment back into text. The tables cover accepted and refused texts under UTC,
 * and the last test repeats the idea with a zone that has summer time.
 */
#include "engine/device/local_time.h"

#include <gtest/gtest.h>

#include "../support/scoped_env.h"

using namespace engine;
using engine::test::ScopedEnv;

namespace {

// Drops any fraction of a second, so the count can be compared with whole Unix seconds.
int64_t EpochSeconds(LocalTime::TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

TEST(LocalTimeTest, ReadsRealDatesAndTimesAndWritesThemBack) {
    // At offset zero the table's numbers are plain UTC counts. In the machine's own zone they
    // would be off by its offset.
    ScopedEnv tz("TZ", "UTC0");
    const struct {
        const char* text;
        int64_t epochSeconds;
    } cases[] = {
        {"2021-03-01T12:00:00", 1614600000}, {"1970-01-01T00:00:00", 0},  // the first moment read
        {"2021-12-31T23:59:59", 1640995199},  // the last second of a year
        {"2024-02-29T00:00:00", 1709164800},  // a leap day
        {"2000-02-29T06:30:15", 951805815},   // a leap day of a century year divisible by 400
        {"2038-01-19T03:14:08", 2147483648},  // past 32-bit seconds
    };
    for (const auto& c : cases) {
        std::string error;
        auto moment = LocalTime::Parse(c.text, &error);
        // Has to be an ASSERT, because the next lines dereference the optional.
        ASSERT_TRUE(moment.has_value()) << c.text << ": " << error;
        EXPECT_EQ(EpochSeconds(*moment), c.epochSeconds) << c.text;
        EXPECT_EQ(LocalTime::Format(*moment), c.text);
        EXPECT_TRUE(error.empty()) << c.text;
    }
}

TEST(LocalTimeTest, RefusesEveryOtherTextNamingItAndTheFault) {
    ScopedEnv tz("TZ", "UTC0");
    // The second entry is a fragment looked for in the message. The first row spells out the whole
    // expected form, and the later form errors check only its beginning.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not of the form YYYY-MM-DDTHH:MM:SS (local time, such as 2021-03-01T12:00:00)"},
        {"2021-03-01 12:00:00", "not of the form"},  // the clock takes 'T' only
        {"2021-03-01t12:00:00", "not of the form"},
        {"2021-3-01T12:00:00", "not of the form"},
        {"2021-03-01T12:00", "not of the form"},
        {"2021-03-01T12:00:00Z", "not of the form"},  // no zone: it is local time
        {" 2021-03-01T12:00:00", "not of the form"},
        {"2021-03-01T+1:00:00", "not of the form"},
        {"20x1-03-01T12:00:00", "not of the form"},
        {"2021/03/01T12:00:00", "not of the form"},
        {"1969-12-31T23:59:59", "year 1969 is before 1970"},
        {"2021-00-10T12:00:00", "month 0 is outside 1..12"},
        {"2021-13-01T12:00:00", "month 13 is outside 1..12"},
        {"2021-03-00T12:00:00", "day 0 is outside 1..31 for 2021-03"},
        {"2021-02-29T12:00:00", "day 29 is outside 1..28 for 2021-02"},
        {"2100-02-29T12:00:00", "day 29 is outside 1..28 for 2100-02"},  // a century, no leap year
        {"2021-04-31T12:00:00", "day 31 is outside 1..30 for 2021-04"},
        {"2021-03-01T24:00:00", "hour 24 is outside 0..23"},
        {"2021-03-01T12:60:00", "minute 60 is outside 0..59"},
        {"2021-03-01T12:00:60", "second 60 is outside 0..59"},  // no leap seconds either
    };
    for (auto [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(LocalTime::Parse(text, &error).has_value()) << text;
        // A search with rfind from position 0 can match only at the start, so this is a prefix
        // test: the message must open with the quoted text, which for the empty text is "'': ".
        EXPECT_EQ(error.rfind(std::string("'") + text + "': ", 0), 0u)
            << "names the text: " << error;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
    EXPECT_FALSE(LocalTime::Parse("2021-02-30T00:00:00").has_value()) << "no error text asked for";
}

TEST(LocalTimeTest, ASpaceSeparatedFormIsTheSameRulesWithASpace) {
    ScopedEnv tz("TZ", "UTC0");
    // The separator is the third parameter, so a null error pointer fills the second.
    auto moment = LocalTime::Parse("2021-02-27 19:00:00", nullptr, ' ');
    ASSERT_TRUE(moment.has_value());
    EXPECT_EQ(LocalTime::Format(*moment, ' '), "2021-02-27 19:00:00");
    EXPECT_EQ(*moment, *LocalTime::Parse("2021-02-27T19:00:00"));

    std::string error;
    // The chosen separator replaces 'T' instead of being accepted beside it, and the message shows
    // the form with that separator.
    EXPECT_FALSE(LocalTime::Parse("2021-02-27T19:00:00", &error, ' ').has_value());
    EXPECT_NE(
        error.find("not of the form YYYY-MM-DD HH:MM:SS (local time, such as 2021-03-01 12:00:00)"),
        std::string::npos)
        << error;
    EXPECT_FALSE(LocalTime::Parse("2021-02-27 19:00:60", &error, ' ').has_value());
    EXPECT_NE(error.find("second 60 is outside 0..59"), std::string::npos) << error;
}

TEST(LocalTimeTest, FollowsTheTimeZoneAndRefusesTheHourSummerTimeSkips) {
    ScopedEnv tz("TZ",
                 "CET-1CEST,M3.5.0,M10.5.0/3");  // Central Europe: 28 March 2021, 02:00 -> 03:00
    auto winter = LocalTime::Parse("2021-03-01T12:00:00");
    ASSERT_TRUE(winter.has_value());
    // In a TZ string the offset counts hours to add to reach UTC, so CET-1 is one hour ahead: noon
    // local is 11:00 UTC, 3600 seconds before the UTC count.
    EXPECT_EQ(EpochSeconds(*winter), 1614600000 - 3600);
    auto summer = LocalTime::Parse("2021-07-01T12:00:00");
    ASSERT_TRUE(summer.has_value());
    // July has summer time, two hours ahead of UTC, so noon local is 10:00 UTC.
    EXPECT_EQ(EpochSeconds(*summer), 1625140800 - 7200);
    EXPECT_EQ(LocalTime::Format(*summer), "2021-07-01T12:00:00");

    std::string error;
    // 02:30 falls inside the skipped hour, while 03:00, the first time after it, is read again
    // below.
    EXPECT_FALSE(LocalTime::Parse("2021-03-28T02:30:00", &error).has_value());
    EXPECT_NE(error.find("'2021-03-28T02:30:00': no such local time"), std::string::npos) << error;
    EXPECT_TRUE(LocalTime::Parse("2021-03-28T03:00:00").has_value());
    // The clocks go back from 03:00 to 02:00 that night, so 02:30 happens twice. Only success is
    // checked, not which of the two moments comes back.
    EXPECT_TRUE(LocalTime::Parse("2021-10-31T02:30:00").has_value())
        << "a time that comes twice is read";
}

}  // namespace
