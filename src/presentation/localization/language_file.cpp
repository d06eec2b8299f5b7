/*
 * Turns the raw text of a language resource into numbered lines and reports where a translation
 * departs from English. ResourcePath names the resource, SplitLines cuts its text at line feeds,
 * and Check walks the lines beside the English ones, collecting messages instead of stopping at
 * the first problem. CheckShipped runs Check over English first, with no reference, and then over
 * the other languages that load. No state is kept here between calls.
 */
#include "presentation/localization/language_file.h"

#include <fmt/format.h>

#include <memory>

#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "presentation/localization/language_slots.h"

namespace language_file {

namespace {

constexpr std::string_view kPlaceholder = "{0}";

// Length of the UTF-8 sequence at `i`, or 0 when it is not a well-formed one.
size_t SequenceAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xC3 is 110 00011, so n is 2. A continuation
    // byte such as 0x80 fits none of the patterns and gives 0.
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A sequence cut off by the end of the view is refused before the loop could read past it.
    if (n == 0 || i + n > s.size()) return 0;
    // The mask keeps the lead byte's payload, and each further byte adds six bits: 0xC3 0xA9 gives
    // 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not text.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: 0xC0 0x80 decodes to 0, which is below the 0x80 a two-byte form
    // must reach.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Tests presence only: a line with two placeholders counts the same as a line with one.
bool HasPlaceholder(std::string_view s) {
    return s.find(kPlaceholder) != std::string_view::npos;
}

}  // namespace

bool IsUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = SequenceAt(s, i);
        // Must come before the advance: adding a length of 0 would leave i in place and loop
        // forever.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ResourcePath(std::string_view language) {
    return "Localization/" + std::string(language);
}

// "A\n\nB\n" gives "A", "" and "B"; an empty text gives no lines at all.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < text.size()) {
        size_t nl = text.find('\n', i);
        if (nl == std::string_view::npos) nl = text.size();
        lines.emplace_back(text.substr(i, nl - i));
        i = nl + 1;
    }
    return lines;
}

std::vector<std::string> Check(std::string_view name, const std::vector<std::string>& lines,
                               const std::vector<std::string>& english) {
    std::vector<std::string> out;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (!IsUtf8(line)) {
            out.push_back(fmt::format("{} line {}: the text is not UTF-8", name, n));
            // Such a line gets this one message; the remaining tests are skipped for it.
            continue;
        }
        if (line.find('\r') != std::string::npos)
            out.push_back(fmt::format(
                "{} line {}: holds a carriage return; save the file with line-feed endings", name,
                n));
        // Without a reference every empty line is reported. With one, a blank is accepted where
        // English is blank too, and lines beyond the English end are left to the count message
        // below.
        const bool referenceHasText =
            english.empty() || (n < english.size() && !english[n].empty());
        if (line.empty() && referenceHasText)
            out.push_back(fmt::format("{} line {}: is empty", name, n));
        if (n < english.size() && HasPlaceholder(english[n]) != HasPlaceholder(line))
            out.push_back(fmt::format("{} line {}: English {} \"{{0}}\" and this line {}", name, n,
                                      HasPlaceholder(english[n]) ? "has" : "has no",
                                      HasPlaceholder(line) ? "has one" : "has none"));
    }
    if (!english.empty() && lines.size() != english.size())
        out.push_back(
            fmt::format("{} has {} lines, English has {}", name, lines.size(), english.size()));
    return out;
}

std::vector<std::string> ShippedLanguages() {
    std::vector<std::string> out{"English"};
    for (int slot = 0; slot < language_slots::kCount; ++slot) {
        std::string_view language = language_slots::LanguageOf(slot);
        // English already heads the list, listed without a load, so its own slot is passed over to
        // keep it from appearing twice.
        if (language.empty() || language == "English") continue;
        if (engine::Resources::TryLoad<engine::TextAsset>(ResourcePath(language)))
            out.emplace_back(language);
    }
    return out;
}

std::vector<std::string> CheckShipped() {
    auto english = engine::Resources::TryLoad<engine::TextAsset>(ResourcePath("English"));
    // Stops here because an empty reference would make Check treat each translation as if it were
    // English.
    if (!english)
        return {
            "Localization/English.txt is missing: every other language is checked "
            "against it and falls back to it"};
    const std::vector<std::string> reference = SplitLines(english->text);
    std::vector<std::string> out = Check("Localization/English.txt", reference, {});
    for (const std::string& language : ShippedLanguages()) {
        if (language == "English") continue;
        auto file = engine::Resources::TryLoad<engine::TextAsset>(ResourcePath(language));
        std::vector<std::string> problems =
            Check("Localization/" + language + ".txt", SplitLines(file->text), reference);
        out.insert(out.end(), problems.begin(), problems.end());
    }
    return out;
}

}  // namespace language_file
