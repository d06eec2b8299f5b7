#pragma once
#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

// The scene-wide look: sky, linear fog and ambient light. Statics, so they
// keep their values across scene loads until the next scene sets them.
class RenderSettings {
  public:
    static inline std::shared_ptr<Material> skybox;  // drawn by cameras that clear to the sky
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStartDistance = 0.0f;  // metres from the camera where fog begins
    static inline float fogEndDistance = 300.0f;  // metres where it hides everything
    static inline Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};

    // How much of a surface `distanceMetres` away shows through the fog: 1 clear, 0 hidden.
    static float FogVisibility(float distanceMetres);
    static void Reset();
};

}  // namespace engine
