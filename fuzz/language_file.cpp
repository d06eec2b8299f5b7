// A language file as the game reads it: split into its lines, checked against
// the shipped English lines and against itself, every line shaped as the
// Arabic labels are and its "{0}" filled in as a counter's label is.
#include "presentation/localization/language_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "presentation/localization/arabic_shaper.h"

namespace {
const std::vector<std::string>& EnglishLines() {
    static const std::vector<std::string> lines = [] {
        std::ifstream in(std::filesystem::path(REVLINE_ASSETS) / "Localization" / "English.txt",
                         std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        return language_file::SplitLines(text);
    }();
    return lines;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = language_file::SplitLines(text);

    // The lines are the file: joined back they give it again, less the last line feed.
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i].find('\n') == std::string::npos);
        joined += (i ? "\n" : "") + lines[i];
    }
    const std::string_view body =
        !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
    FUZZ_CHECK(joined == body);

    (void)language_file::Check("Fuzz.txt", lines, EnglishLines());
    const bool clean = language_file::Check("Fuzz.txt", lines, {}).empty();

    for (const std::string& line : lines) {
        const std::string shaped = arabic_shaper::Shape(line);
        if (language_file::IsUtf8(line)) {
            FUZZ_CHECK(language_file::IsUtf8(shaped));
        } else {
            FUZZ_CHECK(shaped == line);
            FUZZ_CHECK(!clean);
        }
    }
    return 0;
}
