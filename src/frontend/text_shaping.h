#pragma once
// Right-to-left text for display: Arabic in logical order becomes joined
// presentation forms in visual order (fribidi), so a left-to-right text
// drawer shows it correctly. Text without right-to-left letters is returned
// as it is.
#include <string>
#include <string_view>

namespace frontend {

// True when the UTF-8 text holds Arabic or Hebrew letters.
bool HasRightToLeft(std::string_view utf8);
// One line (no line breaks) shaped and reordered for display. A line already in
// display form (joined letters only, as the localized Arabic lines come) is kept.
std::string ShapeLineForDisplay(std::string_view utf8);

}  // namespace frontend
