#pragma once
// Anti-aliased 2D drawing into an Bitmap for the generated art: every shape
// is a signed distance, so edges are smooth at any size with no library.
#include <string_view>
#include <vector>

#include "frontend/bitmap.h"

namespace frontend {

struct Point {
    float x = 0, y = 0;
};

// A fill: one colour, or a vertical gradient from `top` to `bottom` of the shape.
struct Paint {
    Rgba8 top;
    Rgba8 bottom;
    Paint(Rgba8 c) : top(c), bottom(c) {}  // NOLINT: a colour is a flat paint
    Paint(Rgba8 t, Rgba8 b) : top(t), bottom(b) {}
};

class Painter {
  public:
    explicit Painter(Bitmap& target) : img_(target) {}

    void Clear(Rgba8 c);
    void FillCircle(float cx, float cy, float r, Paint p);
    void Ring(float cx, float cy, float r, float thickness, Paint p);
    // An arc of a ring from a0 to a1 degrees, clockwise from 12 o'clock.
    void Arc(float cx, float cy, float r, float thickness, float a0Deg, float a1Deg, Paint p);
    void FillRect(float x0, float y0, float x1, float y1, Paint p) {
        FillRoundedRect(x0, y0, x1, y1, 0, p);
    }
    void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Paint p);
    // Any simple polygon (even-odd rule).
    void FillPolygon(const std::vector<Point>& points, Paint p);
    void Line(float x0, float y0, float x1, float y1, float thickness, Paint p);
    // UTF-8 text in the bold label font, centred on (cx, cy); pixelHeight is the em size.
    // Shrinks to fit maxWidth when that is positive.
    void Text(std::string_view utf8, float cx, float cy, float pixelHeight, Rgba8 c,
              float maxWidth = 0);
    // Width in pixels of `utf8` in that font at that em size (0 without the font).
    static float TextWidth(std::string_view utf8, float pixelHeight);

  private:
    template <class Sdf>
    void Cover(float x0, float y0, float x1, float y1, Paint p, Sdf&& sdf);
    void Blend(int x, int y, Rgba8 c, float coverage);
    Bitmap& img_;
};

// Colour helpers for the palette.
Rgba8 Hex(unsigned rgb, uint8_t alpha = 255);
Rgba8 Shade(Rgba8 c, float factor);  // < 1 darker, > 1 lighter
Rgba8 FromHsv(float h, float s, float v);

}  // namespace frontend
