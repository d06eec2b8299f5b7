#include "core/canvas_reference.h"

namespace canvas_reference {

engine::Vector2 ForScreen(int widthPixels, int heightPixels, engine::Vector2 sceneValue) {
    if (widthPixels <= 0 || heightPixels <= 0) return sceneValue;
    const float a = static_cast<float>(heightPixels) / static_cast<float>(widthPixels);
    // The bands are portrait screens'; a landscape window keeps the scene's
    // layout, which the canvas scaler then fits to its height.
    if (a < 1.0f) return sceneValue;
    if (a < 1.35f) return {2048.0f, 2732.0f};
    if (a < 1.62f) return {1920.0f, 3072.0f};
    if (a < 1.8f) return {1404.0f, 2496.0f};
    if (a < 2.2f) return {1242.0f, 2688.0f};
    return sceneValue;
}

}  // namespace canvas_reference
