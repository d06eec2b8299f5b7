/*
 * Checks two parsers on tables of good and bad input: UTF-8 text to code points, and a "width x
 * height" string to two numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/utf8.h"
#include "frontend/window.h"

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
    // Worked example: C4 B0 gives (0x04 << 6) | 0x30 = 0x130. The "\xC4" "b" row is split because
    // a hex escape would otherwise swallow the b.
    struct Row {
        std::string text;
        std::vector<uint32_t> codepoints;
    } rows[] = {
        {"GO", {'G', 'O'}},
        {"\xC4\xB0", {0x130}},                 // dotted capital I
        {"\xD8\xB3\xD9\x84", {0x633, 0x644}},  // Arabic letters
        {"\xF0\x9F\x8F\x81", {0x1F3C1}},       // four bytes
        {"a\xC4", {'a', 0xFFFD}},              // cut short at the end
        {"\xC4"
         "b",
         {0xFFFD, 'b'}},  // lead byte without continuation
        {"\xFF", {0xFFFD}},
    };
    for (const Row& r : rows) EXPECT_EQ(frontend::DecodeUtf8(r.text), r.codepoints) << r.text;
}

TEST(WindowSizeTest, ParsesWidthByHeight) {
    int w = 0, h = 0;
    EXPECT_TRUE(frontend::ParseWindowSize("720x1560", w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1560);
    EXPECT_TRUE(frontend::ParseWindowSize("1080X2340", w, h));
    // Most rows break the form; 10x10 and 99999x100 are well formed and fail on their size alone.
    for (const char* bad :
         {"", "720", "720x", "x1560", "720x1560x2", "-5x100", "10x10", "720 1560", "99999x100"})
        EXPECT_FALSE(frontend::ParseWindowSize(bad, w, h)) << bad;
}
