/*
 * Checks the device layer: language from the locale, a clock that can be set and moved, vibration
 * and screen size. Device keeps its state in statics, so the fixture resets it on both sides of a
 * test. Clock tests fix TZ before they set a time, because the text given to SetClock is read as
 * local time. Input that is refused must log an error and leave the earlier state as it was, which
 * the tests check by reading the state again.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "../support/scoped_env.h"
#include "engine/core/log.h"

using namespace engine;
using engine::test::ScopedEnv;
using std::chrono::seconds;

namespace {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
};

// Counts whole seconds since the epoch; duration_cast drops a fraction, so 90.5 s past a second
// reads as 90. Tests that need the fraction cast to milliseconds instead.
long long EpochSeconds(Device::Clock::time_point t) {
    return std::chrono::duration_cast<seconds>(t.time_since_epoch()).count();
}

TEST(DeviceLanguage, LocaleNamesMapToTheLanguagesOfTheTextFiles) {
    // Just the language part decides: territory, encoding and modifier are ignored, with either
    // '_' or '-' as the separator. Serbian and Croatian share one name, and the C and POSIX
    // locales count as English.
    const std::pair<const char*, const char*> cases[] = {
        {"tr_TR.UTF-8", "Turkish"},
        {"ar_EG", "Arabic"},
        {"en_GB.UTF-8", "English"},
        {"de_DE@euro", "German"},
        {"pt-BR", "Portuguese"},
        {"zh_TW.Big5", "Chinese"},
        {"sr_RS@latin", "SerboCroatian"},
        {"hr_HR", "SerboCroatian"},
        {"iw_IL", "Hebrew"},      // the old code for Hebrew
        {"in_ID", "Indonesian"},  // the old code for Indonesian
        {"nb_NO.UTF-8", "Norwegian"},
        {"TR_tr", "Turkish"},  // case does not matter
        {"ja", "Japanese"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_YY", "English"},  // unknown: the fallback every localisation has
    };
    for (auto [locale, language] : cases)
        EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST_F(DeviceTest, LanguageDefaultsFromLangAndCanBeSet) {
    {
        ScopedEnv lang("LANG", "tr_TR.UTF-8");
        // Reset has to come after LANG is changed, so that the default is worked out from the new
        // value and not from the one SetUp saw.
        Device::Reset();
        EXPECT_EQ(Device::language(), "Turkish");
    }
    {
        ScopedEnv lang("LANG", "C");
        Device::Reset();
        EXPECT_EQ(Device::language(), "English");
    }
    // A language set by hand replaces the default, although LANG has not changed.
    Device::SetLanguage("Arabic");
    EXPECT_EQ(Device::language(), "Arabic");
}

TEST_F(DeviceTest, ClockSetIsLocalTimeAndOnlyAdvanceMovesIt) {
    ScopedEnv tz("TZ", "UTC0");
    ASSERT_TRUE(Device::SetClock("2021-03-01T12:00:00"));
    // 1614600000 is 2021-03-01 12:00:00 UTC, equal to the local time because TZ is UTC0.
    EXPECT_EQ(EpochSeconds(Device::Now()), 1614600000);
    EXPECT_EQ(EpochSeconds(Device::Now()), 1614600000) << "a set clock stands still";
    Device::AdvanceClock(90.5);
    EXPECT_EQ(
        std::chrono::duration_cast<std::chrono::milliseconds>(Device::Now().time_since_epoch())
            .count(),
        1614600090500);
    // The clock stood at 12:01:30.5 after the 90.5 s; one day back gives 28 February, and the
    // formatted text drops the half second.
    Device::AdvanceClock(-86400);
    EXPECT_EQ(Device::FormatLocalTime(Device::Now()), "2021-02-28T12:01:30");
}

TEST_F(DeviceTest, LocalTimeFollowsTheTimeZone) {
    // POSIX writes the offset as what must be added to local time to get UTC, hence the minus sign
    // for a zone east of it. Noon here is 09:00 UTC.
    ScopedEnv tz("TZ", "TRT-3");  // three hours east of UTC
    ASSERT_TRUE(Device::SetClock("2021-03-01T12:00:00"));
    EXPECT_EQ(EpochSeconds(Device::Now()), 1614600000 - 3 * 3600);
    EXPECT_EQ(Device::FormatLocalTime(Device::Now()), "2021-03-01T12:00:00");
}

TEST_F(DeviceTest, RealClockCarriesAnAdvanceAsAnOffset) {
    // Taken before the move, so the lower bound holds however long the calls take. The upper bound
    // reads the real clock again afterwards and leaves one second of room.
    auto before = Device::Clock::now();
    Device::AdvanceClock(3600);
    auto now = Device::Now();
    EXPECT_GE(now, before + seconds(3600));
    EXPECT_LT(now, Device::Clock::now() + seconds(3601));
    Device::UseRealClock();
    EXPECT_LT(Device::Now(), Device::Clock::now() + seconds(1));
}

TEST_F(DeviceTest, MalformedClockTimeIsRefusedWithTheReason) {
    ScopedEnv tz("TZ", "UTC0");
    ASSERT_TRUE(Device::SetClock("2021-03-01T12:00:00"));
    // The second column is a part of the logged reason. Day limits depend on month and year: 2021
    // is no leap year, so February ends at 28. Hour 24 and second 60 are refused too, though some
    // time notations allow them.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not of the form YYYY-MM-DDTHH:MM:SS"},
        {"2021-03-01 12:00:00", "not of the form"},
        {"2021-3-1T12:00:00", "not of the form"},
        {"2021-03-01T12:00", "not of the form"},
        {"2021-03-01T12:00:00Z", "not of the form"},
        {"20x1-03-01T12:00:00", "not of the form"},
        {"2021-13-01T12:00:00", "month 13"},
        {"2021-02-29T12:00:00", "day 29 is outside 1..28"},
        {"2021-04-31T12:00:00", "day 31 is outside 1..30"},
        {"2021-03-01T24:00:00", "hour 24"},
        {"2021-03-01T12:60:00", "minute 60"},
        {"2021-03-01T12:00:60", "second 60"},
        {"1969-12-31T23:59:59", "before 1970"},
        // The clock's nanoseconds would wrap past 2262: 9999 once read back as 1816.
        {"9999-12-31T23:59:59", "year 9999 is after 2200"},
    };
    for (auto [text, reason] : cases) {
        // A new capture per case, so that a message from an earlier input cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(Device::SetClock(text)) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("'") + text + "'"))
            << "names the input: " << text;
    }
    EXPECT_EQ(EpochSeconds(Device::Now()), 1614600000) << "a refused time leaves the clock alone";
    EXPECT_TRUE(Device::ParseLocalTime("2024-02-29T00:00:00").has_value()) << "a leap day";
}

TEST_F(DeviceTest, AMoveThatWouldLeaveTheClocksYearsIsRefusedAndChangesNothing) {
    ScopedEnv tz("TZ", "UTC0");
    ASSERT_TRUE(Device::SetClock("2021-03-01T12:00:00"));
    // NaN, infinity and numbers too large for the clock come first. The last two miss by one
    // second: 1614600001 back from the set time is just before 1970, and 7289654400 after the
    // epoch is the first second of 2201.
    const double refused[] = {
        std::nan(""), HUGE_VAL, 1e300, 1e18, -1e18, -1614600001.0, 7289654400.0 - 1614600000.0};
    for (double seconds : refused) {
        LogCapture log;
        EXPECT_FALSE(Device::AdvanceClock(seconds)) << seconds;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused")) << seconds;
        EXPECT_EQ(EpochSeconds(Device::Now()), 1614600000) << seconds;
    }
    // The edges themselves are held.
    EXPECT_TRUE(Device::AdvanceClock(-1614600000.0));
    EXPECT_EQ(Device::FormatLocalTime(Device::Now()), "1970-01-01T00:00:00");
    EXPECT_TRUE(Device::AdvanceClock(7289654399.0));
    EXPECT_EQ(Device::FormatLocalTime(Device::Now()), "2200-12-31T23:59:59");
    // On the real clock too, a refused move leaves the offset alone.
    Device::UseRealClock();
    EXPECT_FALSE(Device::AdvanceClock(1e18));
    EXPECT_LT(Device::Now(), Device::Clock::now() + std::chrono::seconds(1));
}

TEST_F(DeviceTest, VibrationIsRecordedAndReachesTheVibratorOnlyOnAPhone) {
    std::vector<int> buzzed;
    // The lambda holds buzzed by reference, so it must not be called once this test body has
    // returned.
    Device::SetVibrator([&](int ms) { buzzed.push_back(ms); });
    LogCapture log;
    Device::Vibrate(50);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "vibrate 50 ms (not a phone)"));
    EXPECT_TRUE(buzzed.empty());

    Device::SetPlatform(DevicePlatform::Phone);
    Device::Vibrate(100);
    EXPECT_EQ(buzzed, std::vector<int>{100});
    // Both calls are in the history, the one made off the phone too; onPhone tells them apart.
    ASSERT_EQ(Device::vibrations().size(), 2u);
    EXPECT_EQ(Device::vibrations()[0].milliseconds, 50);
    EXPECT_FALSE(Device::vibrations()[0].onPhone);
    EXPECT_TRUE(Device::vibrations()[1].onPhone);

    Device::Vibrate(0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "0 ms"));
    // With two entries stored already, the loop brings the total to at least 102, so the size
    // check shows that old entries are dropped only while kVibrationHistory is below 102. The last
    // call is for 100 ms, which back() must return.
    for (int i = 0; i < 100; ++i) Device::Vibrate(i + 1);
    EXPECT_EQ(Device::vibrations().size(), Device::kVibrationHistory);
    EXPECT_EQ(Device::vibrations().back().milliseconds, 100) << "the history keeps the latest";
}

TEST_F(DeviceTest, ScreenIsSettableButNeverEmpty) {
    EXPECT_EQ(Device::screenWidth(), 540);
    EXPECT_EQ(Device::screenHeight(), 1170);
    Device::SetScreen(1080, 2340, 420);
    EXPECT_EQ(Device::screenWidth(), 1080);
    LogCapture log;
    // One zero side is enough to refuse the call, and the width of 1080 stays.
    Device::SetScreen(0, 2340, 420);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "0 x 2340"));
    EXPECT_EQ(Device::screenWidth(), 1080);
}

}  // namespace
