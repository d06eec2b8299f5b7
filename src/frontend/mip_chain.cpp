/*
 * Builds ever smaller RGBA bitmaps on the CPU. MipChain keeps the full image as the first level
 * and feeds the newest level back through HalfSize until both sides are 1, so each level is
 * averaged from the one before it.
 */
#include "frontend/mip_chain.h"

#include <algorithm>

namespace frontend {

Bitmap HalfSize(const Bitmap& image) {
    if (image.empty()) return {};
    const int w = std::max(1, image.width / 2), h = std::max(1, image.height / 2);
    Bitmap out(w, h);
    // A side of one pixel has no second row or column to average with.
    const size_t dx = image.width > 1 ? 4 : 0;
    const size_t dy = image.height > 1 ? static_cast<size_t>(image.width) * 4 : 0;
    for (int y = 0; y < h; ++y) {
        // An odd side's last row or column is left out: width 5 gives w = 2, which reads columns 0
        // to 3.
        const uint8_t* top = &image.pixels[static_cast<size_t>(2 * y) * image.width * 4];
        const uint8_t* bottom = top + dy;
        uint8_t* row = &out.pixels[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const size_t l = static_cast<size_t>(2 * x) * 4, r = l + dx;
            for (size_t c = 0; c < 4; ++c) {
                const int sum = top[l + c] + top[r + c] + bottom[l + c] + bottom[r + c];
                // Adding 2 rounds to nearest: a sum of 7 gives 2, not 1.
                row[x * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

std::vector<Bitmap> MipChain(Bitmap image) {
    std::vector<Bitmap> levels;
    if (image.empty()) return levels;
    levels.push_back(std::move(image));
    while (levels.back().width > 1 || levels.back().height > 1)
        levels.push_back(HalfSize(levels.back()));
    return levels;
}

}  // namespace frontend
