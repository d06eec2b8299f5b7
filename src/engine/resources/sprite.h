#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A picture the interface shows by resource path. Art is generated in code:
// either the pixels are given, or `generator` names how the front end draws it
// ("flat:circle", "text:LEVEL"), so headless runs need no pixels at all.
struct Sprite {
    std::string path;
    int width = 0;                // pixels
    int height = 0;               // pixels
    std::vector<uint8_t> pixels;  // RGBA8, row-major from the top; empty when generated
    std::string generator;        // empty when `pixels` holds the picture
    // Pixels at the left, bottom, right and top edges that a sliced image keeps
    // unstretched; all 0 leaves a generated shape's own border to the front end.
    int border[4] = {0, 0, 0, 0};

    bool hasPixels() const { return pixels.size() == static_cast<size_t>(width) * height * 4; }
};

}  // namespace engine
