/*
 * Checks the level-range parser through a table of accepted and rejected texts, and the race line
 * by comparing one filled record with its whole text, column padding included.
 */
#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AutoplayLevelRange, ReadsARangeOrOneLevelAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int first, last;
        const char* why;  // part of the reason when rejected
    };
    const Case cases[] = {
        {"1-60", true, 1, 60, ""},
        {"7", true, 7, 7, ""},
        {"5-5", true, 5, 5, ""},
        {"0-3", false, 0, 0, "start at 1"},
        {"9-3", false, 0, 0, "ends before it starts"},
        {"1-", false, 0, 0, "range"},
        {"-4", false, 0, 0, "range"},
        {"1-6x", false, 0, 0, "range"},
        {"", false, 0, 0, "level"},
        {"a", false, 0, 0, "level"},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a value left at -1 shows that the parser did not write it.
        int first = -1, last = -1;
        std::string why;
        EXPECT_EQ(app::ParseLevelRange(c.text, first, last, &why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        } else {
            // Only a fragment of the reason is compared, so its wording may change around that
            // fragment.
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
            EXPECT_EQ(first, -1) << c.text << " must leave the range alone";
        }
    }
}

TEST(AutoplayRaceLine, CarriesEveryFigureOfTheRace) {
    app::RaceRecord r;
    r.level = 12;
    r.kind = "boss";
    r.controls = "gearbox";
    r.result = "lost";
    r.raceSeconds = 18.456;
    r.position = 2;
    r.finishKmh = 131;
    r.coinsBefore = 240;
    r.coinsAfter = 90;
    r.attempt = 2;
    r.rivals = 1;
    // Exactly halfway between two one-decimal values; the expected text rounds it to the even
    // digit, -3.2, whereas 18.456 seconds simply rounds up to 18.46.
    r.marginMetres = -3.25;
    r.upgrades = {"engine", "cooler"};
    EXPECT_EQ(app::FormatRaceLine(r),
              "level 12  boss    gearbox  lost      time  18.46 s  place 2  finish 131 km/h  coins "
              "  240 ->    90"
              "  attempt 2  margin -3.2 m  bought engine cooler");
}

}  // namespace
