/*
 * Draws full-screen effect sprites in code, pixel by pixel, and finds them by path in a small
 * table. Sprite runs the entry's draw function at the listed size, while SpriteSize and
 * SpritePaths answer from the table without drawing. The pictures use no random state, so a path
 * gives the same bitmap each time.
 */
#include "frontend/effects_sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend::effects {

namespace {

constexpr float kPi = 3.14159265f;

uint8_t Byte(float v) {
    // Adding a half rounds to the nearest step instead of down: 0.5 becomes 128.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float Hash(uint32_t n) {
    // Unsigned overflow wraps by definition, which the mixing relies on. The mask clears the top
    // bit, so the result stays within 0 to 1.
    n = (n << 13) ^ n;
    n = n * (n * n * 15731u + 789221u) + 1376312589u;
    return static_cast<float>(n & 0x7fffffffu) / 2147483647.0f;
}

// White streaks pointing at the centre, long at the edges and gone towards
// the middle, so the road and the car stay clear.
Bitmap SpeedLines(int w, int h) {
    Bitmap img(w, h);
    constexpr int kSpokes = 72;
    const float cx = w * 0.5f, cy = h * 0.45f;
    // The distance from the centre to a top corner. The centre sits above the middle, so the
    // bottom corners lie beyond 1: about 1.16 at 540 by 960.
    const float reach = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both offsets are divided by the width, which keeps angles true on a tall picture.
            const float dx = (x + 0.5f - cx) / w, dy = (y + 0.5f - cy) / w;
            const float r = std::sqrt(dx * dx + dy * dy) * w / reach;
            const float turn = (std::atan2(dy, dx) / kPi * 0.5f + 0.5f) * kSpokes;
            // At an angle of exactly pi, turn is 72; the remainder folds it back to spoke 0.
            const int spoke = static_cast<int>(turn) % kSpokes;
            const float start = 0.42f + 0.3f * Hash(static_cast<uint32_t>(spoke) * 7u + 3u);
            const float width = 0.08f + 0.25f * Hash(static_cast<uint32_t>(spoke) * 13u + 1u);
            const float across = std::fabs(turn - std::floor(turn) - 0.5f) * 2.0f;  // 0 mid-spoke
            // One factor fades the streak in along its length, the other softens its sides. A
            // start of 0.42 reaches full strength at 0.67.
            float a = std::clamp((r - start) / 0.25f, 0.0f, 1.0f) *
                      std::clamp((width - across) / 0.05f, 0.0f, 1.0f);
            if (Hash(static_cast<uint32_t>(spoke) * 31u + 5u) < 0.35f) a = 0.0f;  // gaps
            img.Set(x, y, {255, 255, 255, Byte(a * 0.85f)});
        }
    return img;
}

// A hot white centre going through yellow and orange to clear at the edge.
Bitmap Flash(int w, int h) {
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x + 0.5f) / w * 2 - 1, dy = (y + 0.5f) / h * 2 - 1;
            // The corners, 1.41 from the centre, are clamped to 1, where green is 0.55 and blue 0.
            // Blue already runs out at 0.625, which turns yellow into orange.
            const float r = std::min(1.0f, std::sqrt(dx * dx + dy * dy) / 1.2f);
            const float g = 1.0f - 0.45f * r, b = std::max(0.0f, 1.0f - 1.6f * r);
            img.Set(x, y, {255, Byte(g), Byte(b), Byte(1.0f - 0.65f * r * r)});
        }
    return img;
}

struct Entry {
    const char* path;
    int width, height;
    Bitmap (*draw)(int, int);
};

constexpr Entry kEntries[] = {
    {"Effects/SpeedLines", 540, 960, SpeedLines},
    {"Effects/Flash", 256, 256, Flash},
};

// The match is exact, case included. The pointer leads into a constant table, so it stays valid.
const Entry* Find(std::string_view path) {
    for (const Entry& e : kEntries)
        if (path == e.path) return &e;
    return nullptr;
}

}  // namespace

// For an unknown path, width and height keep their old values.
bool SpriteSize(std::string_view path, int& width, int& height) {
    const Entry* e = Find(path);
    if (!e) return false;
    width = e->width, height = e->height;
    return true;
}

std::optional<Bitmap> Sprite(std::string_view path) {
    const Entry* e = Find(path);
    if (!e) return std::nullopt;
    // The bitmap is drawn anew on every call; nothing is cached here.
    return e->draw(e->width, e->height);
}

std::vector<std::string> SpritePaths() {
    std::vector<std::string> out;
    for (const Entry& e : kEntries) out.emplace_back(e.path);
    return out;
}

}  // namespace frontend::effects
