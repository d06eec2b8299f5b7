#pragma once
// Repeating surface patterns for the meshes' main texture, drawn in code:
// "Pattern/Asphalt", "Pattern/Road", "Pattern/Grass", ... (see KnownPatterns).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bitmap.h"

namespace frontend {

std::vector<std::string> KnownPatterns();
// The pattern (tiling seamlessly), or nullopt for an unknown name.
std::optional<Bitmap> GeneratePattern(std::string_view name);
// Four particle shapes side by side (soft puff, flame, spark, square), 64 pixels each.
Bitmap GenerateParticleAtlas();

}  // namespace frontend
