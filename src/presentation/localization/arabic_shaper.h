#pragma once
// Arabic lines for a left-to-right text drawer: letters joined into their
// contextual presentation forms and the line put in visual (right-to-left)
// order, as fribidi's own tool prints it. Diacritics stay on their letters.
#include <string>
#include <string_view>

namespace arabic_shaper {

// One line (no line feeds) in display form; text that fribidi cannot read
// (not UTF-8) comes back unchanged.
std::string Shape(std::string_view utf8Line);

}  // namespace arabic_shaper
