/*
 * Rasterizes shapes and text into an RGBA bitmap. A shape method hands Cover a bounding box and a
 * function giving the signed distance from a point to the shape's edge, negative inside; Cover
 * turns that into coverage and a gradient colour and passes both to Blend. Text goes to Blend
 * directly, with coverage from glyph bitmaps. Blend composes over what the bitmap already holds,
 * so later calls paint over earlier ones, while Clear overwrites.
 */
#include "frontend/painter.h"

#include "engine/math/color.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/core/log.h"
#include "frontend/fonts.h"
#include "frontend/utf8.h"

namespace frontend {

namespace {

constexpr float kPi = 3.14159265358979f;

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

uint8_t Mix8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Projects the point onto the segment and clamps to its ends. A segment of no length keeps t at 0,
// which avoids dividing by zero and measures to the single point.
float SegmentDistance(float px, float py, Point a, Point b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? Clamp01(((px - a.x) * dx + (py - a.y) * dy) / len2) : 0;
    float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The label font, read once; null when the file is missing (logged once).
struct LabelFont {
    // stbtt_fontinfo points into these bytes instead of copying them, so they must stay in place
    // as long as `info` is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ok = false;
};

const LabelFont& Font() {
    // Loaded on first use and kept for the whole run. A failed load is kept too, so it is not
    // tried again.
    static const std::unique_ptr<LabelFont> font = [] {
        auto f = std::make_unique<LabelFont>();
        std::ifstream in(kFontBold, std::ios::binary);
        f->data.assign(std::istreambuf_iterator<char>(in), {});
        f->ok = !f->data.empty() && stbtt_InitFont(&f->info, f->data.data(), 0);
        if (!f->ok) engine::Log::Error("FRONTEND", "label font '{}' cannot be read", kFontBold);
        return f;
    }();
    return *font;
}

}  // namespace

// Takes 0xRRGGBB; each cast keeps the low eight bits, so 0x3366CC gives 0x33, 0x66 and 0xCC.
Rgba8 Hex(unsigned rgb, uint8_t alpha) {
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
            static_cast<uint8_t>(rgb), alpha};
}

Rgba8 Shade(Rgba8 c, float f) {
    auto s = [f](uint8_t v) {
        // Below 1 scales towards black, above 1 moves towards white: 200 becomes 100 at 0.5 and
        // 228 at 1.5. At 2 every channel reaches 255.
        float x = f < 1 ? v * f : v + (255 - v) * (f - 1);
        return static_cast<uint8_t>(std::clamp(std::lround(x), 0L, 255L));
    };
    return {s(c.r), s(c.g), s(c.b), c.a};
}

Rgba8 FromHsv(float h, float s, float v) {
    engine::Color c = engine::Color::HSVToRGB(h, s, v);
    auto u = [](float x) { return static_cast<uint8_t>(std::lround(Clamp01(x) * 255)); };
    return {u(c.r), u(c.g), u(c.b), 255};
}

// Source-over blending with straight (not premultiplied) alpha. The position is not checked, so
// callers must clip to the image first. Opaque white at half coverage over opaque black gives 128
// with alpha 255.
void Painter::Blend(int x, int y, Rgba8 c, float coverage) {
    float sa = c.a / 255.0f * coverage;
    if (sa <= 0) return;
    uint8_t* d = &img_.pixels[(static_cast<size_t>(y) * img_.width + x) * 4];
    float da = d[3] / 255.0f;
    float oa = sa + da * (1 - sa);
    auto ch = [&](uint8_t s, uint8_t dst) {
        // Dividing by the resulting alpha undoes the weighting. Over a fully transparent pixel
        // this yields the source colour itself, so hidden colour does not darken the edges.
        float v = (s * sa + dst * da * (1 - sa)) / (oa > 0 ? oa : 1);
        return static_cast<uint8_t>(std::lround(std::min(v, 255.0f)));
    };
    d[0] = ch(c.r, d[0]);
    d[1] = ch(c.g, d[1]);
    d[2] = ch(c.b, d[2]);
    d[3] = static_cast<uint8_t>(std::lround(oa * 255));
}

template <class Sdf>
void Painter::Cover(float x0, float y0, float x1, float y1, Paint p, Sdf&& sdf) {
    // The box grows by a pixel because a soft edge reaches past the shape, then is clipped to the
    // image to give Blend valid positions. A shape wholly outside leaves an empty loop.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0 - 1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0 - 1)));
    int ix1 = std::min(img_.width - 1, static_cast<int>(std::ceil(x1 + 1)));
    int iy1 = std::min(img_.height - 1, static_cast<int>(std::ceil(y1 + 1)));
    // At least 1, so a shape without height does not divide by zero.
    float span = std::max(1.0f, y1 - y0);
    for (int y = iy0; y <= iy1; ++y) {
        float t = Clamp01((y + 0.5f - y0) / span);
        Rgba8 c{Mix8(p.top.r, p.bottom.r, t), Mix8(p.top.g, p.bottom.g, t),
                Mix8(p.top.b, p.bottom.b, t), Mix8(p.top.a, p.bottom.a, t)};
        for (int x = ix0; x <= ix1; ++x) {
            float d = sdf(x + 0.5f, y + 0.5f);
            // The edge is a ramp one pixel wide: distance -0.5 or less covers fully, 0 covers
            // half, 0.5 or more not at all.
            float coverage = Clamp01(0.5f - d);
            if (coverage > 0) Blend(x, y, c, coverage);
        }
    }
}

void Painter::Clear(Rgba8 c) {
    for (int y = 0; y < img_.height; ++y)
        for (int x = 0; x < img_.width; ++x) img_.Set(x, y, c);
}

void Painter::FillCircle(float cx, float cy, float r, Paint p) {
    Cover(cx - r, cy - r, cx + r, cy + r, p,
          [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; });
}

void Painter::Ring(float cx, float cy, float r, float thickness, Paint p) {
    // r runs along the middle of the band, so the ring reaches from r - h to r + h.
    float h = thickness / 2;
    Cover(cx - r - h, cy - r - h, cx + r + h, cy + r + h, p,
          [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - h; });
}

void Painter::Arc(float cx, float cy, float r, float thickness, float a0Deg, float a1Deg, Paint p) {
    float h = thickness / 2;
    float a0 = a0Deg * kPi / 180, a1 = a1Deg * kPi / 180;
    // y grows downwards, so subtracting the cosine puts angle 0 above the centre and 90 degrees to
    // its right.
    auto at = [&](float a) { return Point{cx + r * std::sin(a), cy - r * std::cos(a)}; };
    Point e0 = at(a0), e1 = at(a1);
    Cover(cx - r - h, cy - r - h, cx + r + h, cy + r + h, p, [=](float x, float y) {
        float a = std::atan2(x - cx, -(y - cy));  // clockwise from 12 o'clock
        // atan2 gives -180 to 180 degrees and one turn is added at most, so an arc across 12
        // o'clock is passed as 300 to 420, not 300 to 60. The point at 30 degrees then counts as
        // 390 and falls inside.
        if (a < a0) a += 2 * kPi;
        if (a >= a0 && a <= a1) return std::fabs(std::hypot(x - cx, y - cy) - r) - h;
        // Outside the span the nearer end point decides, which gives the arc round caps.
        return std::min(std::hypot(x - e0.x, y - e0.y), std::hypot(x - e1.x, y - e1.y)) - h;
    });
}

void Painter::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, Paint p) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    // The radius cannot exceed half the shorter side: a 100×40 box with radius 30 uses 20 and
    // becomes a pill.
    float r = std::min({radius, hx, hy});
    Cover(x0, y0, x1, y1, p, [=](float x, float y) {
        // fabs folds the four corners into one. q is the offset from the box shrunk by r, and
        // taking r off the distance to that inner box rounds the corners.
        float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
    });
}

void Painter::FillPolygon(const std::vector<Point>& pts, Paint p) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
    for (Point q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    Cover(x0, y0, x1, y1, p, [&](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the outline closes itself without repeating
        // the first point.
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, SegmentDistance(x, y, pts[j], pts[i]));
            // Each edge crossed to the right of the point flips `inside`. The first test passes
            // only when the two y values differ, so the division never meets a zero.
            if (((pts[i].y > y) != (pts[j].y > y)) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    });
}

void Painter::Line(float x0, float y0, float x1, float y1, float thickness, Paint p) {
    float h = thickness / 2;
    Point a{x0, y0}, b{x1, y1};
    // The distance is to the segment, not the endless line, so both ends come out round and reach
    // h past the end points.
    Cover(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h, p,
          [=](float x, float y) { return SegmentDistance(x, y, a, b) - h; });
}

namespace {

float MeasureText(const stbtt_fontinfo& font, const std::vector<uint32_t>& cps, float scale) {
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&font, static_cast<int>(cps[i]), &adv, &lsb);
        w += adv * scale;
        if (i + 1 < cps.size())
            w += scale * stbtt_GetCodepointKernAdvance(&font, static_cast<int>(cps[i]),
                                                       static_cast<int>(cps[i + 1]));
    }
    return w;
}

}  // namespace

float Painter::TextWidth(std::string_view utf8, float pixelHeight) {
    const LabelFont& f = Font();
    if (!f.ok || utf8.empty()) return 0.0f;
    return MeasureText(f.info, DecodeUtf8(utf8),
                       stbtt_ScaleForMappingEmToPixels(&f.info, pixelHeight));
}

void Painter::Text(std::string_view utf8, float cx, float cy, float pixelHeight, Rgba8 c,
                   float maxWidth) {
    const LabelFont& f = Font();
    if (!f.ok || utf8.empty()) return;
    std::vector<uint32_t> cps = DecodeUtf8(utf8);
    auto measure = [&](float scale) { return MeasureText(f.info, cps, scale); };
    float scale = stbtt_ScaleForMappingEmToPixels(&f.info, pixelHeight);
    float width = measure(scale);
    // Advances and kerning both grow linearly with scale, so one multiplication is enough: width
    // 200 with a limit of 150 scales by 0.75.
    if (maxWidth > 0 && width > maxWidth) {
        scale *= maxWidth / width;
        width = maxWidth;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f.info, &ascent, &descent, &gap);
    // Centre the cap height rather than the full line, so labels sit visually mid-shape.
    int capX0, capY0, capX1, capY1;
    float baseline = cy;
    // Font units run upwards from the baseline, so half the height of 'H' is added to go down:
    // capitals 14 pixels high put the baseline 7 below cy. Without that glyph the baseline stays
    // at cy.
    if (stbtt_GetCodepointBox(&f.info, 'H', &capX0, &capY0, &capX1, &capY1))
        baseline = cy + capY1 * scale / 2;
    float pen = cx - width / 2;
    for (size_t i = 0; i < cps.size(); ++i) {
        int cp = static_cast<int>(cps[i]);
        int gw = 0, gh = 0, xoff = 0, yoff = 0;
        // The fraction of the pen goes into the glyph's rasterization and the whole part into ox,
        // so letter spacing is not rounded to whole pixels.
        float subX = pen - std::floor(pen);
        unsigned char* bmp = stbtt_GetCodepointBitmapSubpixel(&f.info, scale, scale, subX, 0, cp,
                                                              &gw, &gh, &xoff, &yoff);
        int ox = static_cast<int>(std::floor(pen)) + xoff;
        int oy = static_cast<int>(std::lround(baseline)) + yoff;
        // A glyph without an outline, such as a space, has zero size, so its null bitmap is not
        // read.
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                int px = ox + x, py = oy + y;
                if (px < 0 || py < 0 || px >= img_.width || py >= img_.height) continue;
                Blend(px, py, c, bmp[y * gw + x] / 255.0f);
            }
        stbtt_FreeBitmap(bmp, nullptr);
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
        // The pen must advance just as MeasureText counts, or the text is no longer centred on cx.
        pen += adv * scale;
        if (i + 1 < cps.size())
            pen += scale * stbtt_GetCodepointKernAdvance(&f.info, cp, static_cast<int>(cps[i + 1]));
    }
}

}  // namespace frontend
