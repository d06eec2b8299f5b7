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

// Checks the current world's UI at the UI system's screen size. `bannerPath`
// names the strip reserved for the banner ("Canvas/BannerArea"), shown or not;
// nothing else of its canvas may overlap it.
LayoutReport CheckUiLayout(const UiFonts& fonts, const std::string& bannerPath);

}  // namespace frontend
