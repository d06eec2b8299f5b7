#pragma once
// A text label: the string and how the front end should set it. Sizes are in
// canvas units.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"
#include "engine/ui/ui_types.h"

namespace engine {

class Text : public Graphic {
  public:
    std::string text;  // UTF-8
    std::string font;  // font resource name; empty for the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool supportRichText = true;  // <b>, <color=#rrggbb>, <size=n> tags
    // Best fit: shrink (or grow) the size within [min, max] to fit the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

// The number a counter label shows: its first run of digits, with "," and "."
// as thousands marks inside it ("1,250" reads 1250, "x3" reads 3, "" reads 0).
int NumberIn(std::string_view text);

}  // namespace engine
