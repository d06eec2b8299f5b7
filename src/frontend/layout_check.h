#pragma once
// What a player would see wrong on the screen as it is laid out now: labels
// that do not fit their rectangle, labels covered by (or covering) other
// pictures and labels, controls on top of each other, things cut off by the
// screen's edge or lying under the banner strip. Measured with the renderer's
// own text layout, so a label the check passes is drawn as measured.
#include <string>
#include <vector>

#include "frontend/ui_renderer.h"

namespace frontend {

struct LayoutReport {
    int texts = 0;                      // labels measured
    std::vector<std::string> problems;  // one line each, naming the element
};

// A part of the screen the interface must leave in view (the player's car),
// in screen pixels, y down.
struct KeepClear {
    std::string what;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Checks the current world's UI at the UI system's screen size. `bannerPath`
// names the strip reserved for the banner ("Canvas/BannerArea"), shown or not;
// nothing else of its canvas may overlap it. No picture may hide more than a
// sixth of an area in `keepClear`.
LayoutReport CheckUiLayout(const UiFonts& fonts, const std::string& bannerPath,
                           const std::vector<KeepClear>& keepClear = {});

}  // namespace frontend
