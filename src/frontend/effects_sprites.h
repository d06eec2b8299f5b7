#pragma once
// Full-screen effect pictures the game shows on its canvas: the speed lines
// of a green shift ("Effects/SpeedLines") and the flash of an explosion
// ("Effects/Flash"). Drawn per pixel, deterministic.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bitmap.h"

namespace frontend::effects {

bool SpriteSize(std::string_view path, int& width, int& height);
std::optional<Bitmap> Sprite(std::string_view path);
std::vector<std::string> SpritePaths();

}  // namespace frontend::effects
