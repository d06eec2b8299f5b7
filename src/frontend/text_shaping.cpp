#include "frontend/text_shaping.h"

#include <fribidi.h>

#include <vector>

#include "frontend/utf8.h"

namespace frontend {

namespace {

bool IsRightToLeft(uint32_t cp) {
    return (cp >= 0x0590 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFEFC);
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Arabic letters that fribidi joins into presentation forms; a line that has
// presentation forms and none of these was shaped already (a localized line).
// Hamza (U+0621) and the tatweel (U+0640) have no joined forms and stay as they are.
bool IsJoinableArabicLetter(uint32_t cp) {
    return (cp >= 0x0622 && cp <= 0x064A && cp != 0x0640) || (cp >= 0x0671 && cp <= 0x06D3);
}

bool IsPresentationForm(uint32_t cp) {
    return (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFC);
}

}  // namespace

bool HasRightToLeft(std::string_view utf8) {
    for (uint32_t cp : DecodeUtf8(utf8))
        if (IsRightToLeft(cp)) return true;
    return false;
}

std::string ShapeLineForDisplay(std::string_view utf8) {
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    bool rtl = false, shaped = false, joinable = false;
    for (uint32_t cp : cps) {
        rtl = rtl || IsRightToLeft(cp);
        shaped = shaped || IsPresentationForm(cp);
        joinable = joinable || IsJoinableArabicLetter(cp);
    }
    // Shaping twice would turn a display-order line back to front.
    if (!rtl || (shaped && !joinable)) return std::string(utf8);
    std::vector<FriBidiChar> logical(cps.begin(), cps.end());
    std::vector<FriBidiChar> visual(logical.size() + 1);
    // The paragraph direction follows the first strong letter, as a phone's text view does.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (!fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                         visual.data(), nullptr, nullptr, nullptr))
        return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < logical.size(); ++i)
        if (visual[i] != 0xFEFF && visual[i] != 0x200D && visual[i] != 0x200C)
            AppendUtf8(out, visual[i]);
    return out;
}

}  // namespace frontend
