#pragma once
// The reference resolution a portrait canvas takes by the screen's shape, so
// tablets and tall phones see the layout at a size made for them. The main
// canvas (UIScaler), the shop's (ShopHUD) and the event scene's share it.
#include "engine/math/vector2.h"

namespace canvas_reference {

// By the shape a = height / width: (2048, 2732) below 1.35, (1920, 3072) below
// 1.62, (1404, 2496) below 1.8, (1242, 2688) below 2.2, else `sceneValue`.
// A landscape window (a < 1) and a screen with no pixels keep `sceneValue`.
engine::Vector2 ForScreen(int widthPixels, int heightPixels, engine::Vector2 sceneValue);

}  // namespace canvas_reference
