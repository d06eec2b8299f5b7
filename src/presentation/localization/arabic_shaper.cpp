#include "presentation/localization/arabic_shaper.h"

#include <fribidi.h>

#include <vector>

#include "presentation/localization/language_file.h"

namespace arabic_shaper {

std::string Shape(std::string_view utf8Line) {
    // fribidi's decoder reads a cut-off sequence past the end of the text and
    // turns stray bytes into letters; a damaged line is shown as it is.
    if (utf8Line.empty() || !language_file::IsUtf8(utf8Line)) return std::string(utf8Line);
    const auto length = static_cast<FriBidiStrIndex>(utf8Line.size());
    std::vector<FriBidiChar> logical(utf8Line.size() + 1);
    const FriBidiStrIndex count =
        fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8Line.data(), length, logical.data());
    if (count <= 0) return std::string(utf8Line);
    std::vector<FriBidiChar> visual(static_cast<size_t>(count) + 1);
    // The direction follows the first strong letter, as a phone's text view does.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_log2vis(logical.data(), count, &direction, visual.data(), nullptr, nullptr,
                         nullptr))
        return std::string(utf8Line);
    // Joining leaves zero-width marks where letters merged; a text drawer would show them.
    std::vector<FriBidiChar> kept;
    kept.reserve(visual.size());
    for (FriBidiStrIndex i = 0; i < count; ++i)
        if (visual[i] != 0xFEFF && visual[i] != 0x200D && visual[i] != 0x200C)
            kept.push_back(visual[i]);
    std::string out(kept.size() * 4 + 1, '\0');
    const FriBidiStrIndex bytes = fribidi_unicode_to_charset(
        FRIBIDI_CHAR_SET_UTF8, kept.data(), static_cast<FriBidiStrIndex>(kept.size()), out.data());
    out.resize(static_cast<size_t>(bytes));
    return out;
}

}  // namespace arabic_shaper
