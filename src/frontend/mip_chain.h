#pragma once
// Mipmap levels made on the CPU. A software GL driver builds them by drawing
// each level, which compiles shaders and rasterizes at start-up; a 2×2 box
// average here costs a fraction of that and filters the same way.
#include <vector>

#include "frontend/bitmap.h"

namespace frontend {

// The next level down: each side halved (rounded down, never below 1), each
// pixel the rounded average of the 2×2 block above it. A side of 1 stays 1 and
// the block is the two pixels along the other side.
Bitmap HalfSize(const Bitmap& image);

// `image` and every level under it, down to 1×1; empty for an empty image.
std::vector<Bitmap> MipChain(Bitmap image);

}  // namespace frontend
