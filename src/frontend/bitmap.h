#pragma once
// A picture in memory: 8-bit RGBA, top row first. Sprites, screenshots and
// read-back frames all use it.
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba8 At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Rgba8 c) {
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
};

// Writes a PNG; false (and one log line naming the file) when it cannot.
bool WritePng(const std::string& path, const Bitmap& image);

}  // namespace frontend
