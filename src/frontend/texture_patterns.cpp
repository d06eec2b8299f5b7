/*
 * Computes 256-pixel tiling patterns and a strip of four particle shapes. GeneratePattern looks a
 * name up in kPatterns and runs the function beside it. The natural grounds come from Noisy, which
 * blends two colours by Fbm, itself a sum of ValueNoise layers over Lattice values; Road and Water
 * paint on top of such a ground. Seeds are fixed and nothing here is kept between calls, so a name
 * gives the same picture each time and several can be drawn at once on different threads.
 */
#include "frontend/texture_patterns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "frontend/painter.h"

namespace frontend {

namespace {

// Keep this a multiple of 64: squares and stripes repeat every 64 pixels and would show a seam at
// the tile's edge otherwise.
constexpr int kSize = 256;

// Tileable value noise: lattice values wrap at `period` cells.
float Lattice(int x, int y, int period, uint32_t seed) {
    // % keeps the sign in C++, hence the second step: with period 8, -1 becomes 7 and 8 becomes 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The low 16 bits give a value from 0 to 1, both included.
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float ValueNoise(float x, float y, int period, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Smoothstep flattens the blend at the cell borders, which would otherwise show as creases:
    // 0.25 becomes about 0.156.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // In the last cell x0 + 1 equals the period and wraps to column 0, which is what makes the
    // noise tile.
    float a = Lattice(x0, y0, period, seed), b = Lattice(x0 + 1, y0, period, seed);
    float c = Lattice(x0, y0 + 1, period, seed), d = Lattice(x0 + 1, y0 + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Three octaves, each tiling over the image.
float Fbm(int px, int py, uint32_t seed) {
    // The octaves have 8, 16 and 32 cells and weights 0.5, 0.25 and 0.125. Dividing by their sum,
    // 0.875, brings the result back to 0..1.
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0, cells = 8; o < 3; ++o, cells *= 2, amp *= 0.5f) {
        sum += amp * ValueNoise(px * cells / static_cast<float>(kSize),
                                py * cells / static_cast<float>(kSize), cells, seed + o);
        norm += amp;
    }
    return sum / norm;
}

Bitmap Noisy(Rgba8 dark, Rgba8 light, uint32_t seed) {
    Bitmap img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float t = Fbm(x, y, seed);
            // b - a is computed as int, so a channel may also fall from dark to light. From 59 to
            // 85 at t = 0.5 gives 72.
            auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
            img.Set(x, y, {mix(dark.r, light.r), mix(dark.g, light.g), mix(dark.b, light.b), 255});
        }
    return img;
}

// Asphalt with edge lines and a dashed centre line; u runs across the road, v along it.
Bitmap Road() {
    Bitmap img = Noisy(Hex(0x3B3F47), Hex(0x555A63), 3);
    Painter p(img);
    p.FillRect(kSize * 0.03f, 0, kSize * 0.06f, kSize, Hex(0xF2F2F2));
    p.FillRect(kSize * 0.94f, 0, kSize * 0.97f, kSize, Hex(0xF2F2F2));
    // The dash covers half the tile's length, so repeating the tile leaves equal gaps; the edge
    // lines run its full length and join up.
    p.FillRect(kSize * 0.485f, kSize * 0.1f, kSize * 0.515f, kSize * 0.6f, Hex(0xF5D63D));
    return img;
}

Bitmap Checker() {
    Bitmap img(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            bool dark = ((x / 32) + (y / 32)) % 2 == 0;
            img.Set(x, y, dark ? Hex(0x1F2533) : Hex(0xF4F4F4));
        }
    return img;
}

Bitmap Stripes(Rgba8 a, Rgba8 b) {
    Bitmap img(kSize, kSize);
    // Lines of equal x + y are diagonals, so each band is 32 pixels wide along x or y, starting
    // with b at the corner.
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) img.Set(x, y, ((x + y) / 32) % 2 ? a : b);
    return img;
}

Bitmap Water() {
    Bitmap img = Noisy(Hex(0x1D6FB8), Hex(0x4FB3E8), 17);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The inner sine shifts the crests sideways by up to 12 pixels and makes two whole
            // waves over the height; the outer one repeats every 32 pixels, 8 times across. Whole
            // counts keep the tile seamless.
            float ripple = 0.5f + 0.5f * std::sin((x + 12 * std::sin(y * 6.2831853f / kSize * 2)) *
                                                  6.2831853f / 32);
            // Only the top of each wave passes, about 5 pixels in 32, which leaves thin light
            // lines.
            if (ripple > 0.93f) img.Set(x, y, Hex(0xBFE8FF));
        }
    return img;
}

struct Pattern {
    const char* name;
    // A plain function pointer, so a lambda in the table must not capture anything.
    Bitmap (*make)();
};

const Pattern kPatterns[] = {
    {"Pattern/Road", Road},
    {"Pattern/Asphalt", [] { return Noisy(Hex(0x3B3F47), Hex(0x555A63), 3); }},
    {"Pattern/Grass", [] { return Noisy(Hex(0x3E8E3A), Hex(0x6CC24A), 5); }},
    {"Pattern/Sand", [] { return Noisy(Hex(0xD9B873), Hex(0xF2DDA4), 7); }},
    {"Pattern/Snow", [] { return Noisy(Hex(0xDCE6F2), Hex(0xFFFFFF), 9); }},
    {"Pattern/Ice", [] { return Noisy(Hex(0x9ED4F0), Hex(0xE4F6FF), 13); }},
    {"Pattern/Dirt", [] { return Noisy(Hex(0x7A5535), Hex(0xA57A50), 15); }},
    {"Pattern/Water", Water},
    {"Pattern/Checker", Checker},
    {"Pattern/Hazard", [] { return Stripes(Hex(0x1F2533), Hex(0xFFC83D)); }},
    {"Pattern/Barrier", [] { return Stripes(Hex(0xF04848), Hex(0xF4F4F4)); }},
};

}  // namespace

std::vector<std::string> KnownPatterns() {
    std::vector<std::string> out;
    for (const Pattern& p : kPatterns) out.emplace_back(p.name);
    return out;
}

// The name must match in full, "Pattern/" included.
std::optional<Bitmap> GeneratePattern(std::string_view name) {
    for (const Pattern& p : kPatterns)
        if (name == p.name) return p.make();
    return std::nullopt;
}

Bitmap GenerateParticleAtlas() {
    const int cell = 64;
    Bitmap img(cell * 4, cell);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Pixel centres mapped to -1..1 across the cell: x = 0 gives -0.984 and x = 63 gives
            // 0.984.
            float dx = (x + 0.5f) / cell * 2 - 1, dy = (y + 0.5f) / cell * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            // Soft puff: a smooth falloff with a little noise so smoke is not a perfect disc.
            float puff = std::clamp(1 - r, 0.0f, 1.0f);
            // The falloff reaches zero at r = 1, so the cell's corners stay transparent; the noise
            // scales the rest by 0.8 to 1.
            puff = puff * puff * (0.8f + 0.2f * ValueNoise(x / 8.0f, y / 8.0f, 8, 21));
            img.Set(x, y, {255, 255, 255, static_cast<uint8_t>(puff * 255)});
            // Flame: a teardrop, hot core, pointed top (v = 0 is the top row).
            float fy = (y + 0.5f) / cell;
            float halfWidth =
                0.45f * std::sqrt(std::clamp(fy, 0.0f, 1.0f)) * (1.0f - 0.5f * fy * fy);
            float fx = std::fabs((x + 0.5f) / cell - 0.5f);
            float flame = halfWidth > 0 ? std::clamp(1 - fx / halfWidth, 0.0f, 1.0f) : 0;
            // Fades the flame out over its lowest quarter: full strength down to fy = 0.75,
            // nothing at 1.
            flame *= std::clamp((1 - fy) * 4, 0.0f, 1.0f);
            img.Set(cell + x, y,
                    {255, static_cast<uint8_t>(200 + 55 * flame),
                     static_cast<uint8_t>(120 + 135 * flame * flame),
                     static_cast<uint8_t>(std::clamp(flame * 1.5f, 0.0f, 1.0f) * 255)});
            // Spark: a bright point with a thin cross glint.
            float spark = std::exp(-r * r * 18) +
                          0.5f * std::exp(-dx * dx * 400) * std::max(0.0f, 1 - std::fabs(dy)) +
                          0.5f * std::exp(-dy * dy * 400) * std::max(0.0f, 1 - std::fabs(dx));
            // The three terms add up to nearly 2 at the centre, so the clamp is needed before the
            // cast to a byte.
            img.Set(2 * cell + x, y,
                    {255, 255, 255, static_cast<uint8_t>(std::clamp(spark, 0.0f, 1.0f) * 255)});
            // Square: confetti paper with a slightly soft edge.
            float edge = std::max(std::fabs(dx), std::fabs(dy));
            // Opaque up to 0.9 from the centre and clear from 0.95, which leaves a thin empty
            // margin to the cell's border.
            img.Set(3 * cell + x, y,
                    {255, 255, 255,
                     static_cast<uint8_t>(std::clamp((0.95f - edge) * 20, 0.0f, 1.0f) * 255)});
        }
    return img;
}

}  // namespace frontend
