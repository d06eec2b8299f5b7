// A damaged line in the Arabic file (a sequence cut off at the end, an
// overlong form, a surrogate) reaches the shaper as it is. Through fribidi's
// decoder a lone "\xD8" came back as "\xD8\x80": it read past the end of
// the text, and stray bytes turned into letters.
#include <gtest/gtest.h>

#include <string>

#include "presentation/localization/arabic_shaper.h"
#include "presentation/localization/language_file.h"

namespace {

TEST(ArabicShapingOfDamagedLines, ALineThatIsNotUtf8ComesBackUnchanged) {
    const std::string damaged[] = {
        "\xD8",                                          // the first byte of a letter, alone
        "\xF0\x9F",                                      // half of a four-byte sequence
        "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\xE2",  // a word, then a cut-off sequence
        "\xC0\xAF",                                      // an overlong slash
        "\xED\xA0\x80",                                  // a surrogate
        "\xd9\x85\xFF\xd8\xb1",                          // a byte no sequence starts with
    };
    for (const std::string& line : damaged) {
        ASSERT_FALSE(language_file::IsUtf8(line));
        EXPECT_EQ(arabic_shaper::Shape(line), line);
    }
    // A sound line is still joined and turned for display.
    const std::string word = "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7";
    const std::string shaped = arabic_shaper::Shape(word);
    EXPECT_NE(shaped, word);
    EXPECT_TRUE(language_file::IsUtf8(shaped));
}

}  // namespace
