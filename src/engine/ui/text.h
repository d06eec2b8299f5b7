#pragma once
// A text label: the string and how the front end should set it. Sizes are in
// canvas units.
#include <string>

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

}  // namespace engine
