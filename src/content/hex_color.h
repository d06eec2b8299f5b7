#pragma once
// Content colours are written "#RRGGBB", the form the debug colour texts use too.
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace content {

// "#RRGGBB" (upper or lower case hex) to an opaque colour; nullopt for anything else.
std::optional<engine::Color> ParseHexColor(std::string_view text);

// The colour as "#RRGGBB" (upper case), each channel rounded to 0..255.
std::string FormatHexColor(engine::Color color);

}  // namespace content
