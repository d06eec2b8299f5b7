/*
 * Works out linear fog visibility and puts the scene-wide look back to its defaults.
 */
#include "engine/render/render_settings.h"

#include "engine/math/mathf.h"

namespace engine {

float RenderSettings::FogVisibility(float distanceMetres) {
    if (!fog) return 1.0f;
    // An empty or inverted range becomes a hard step, so the division below never meets a zero or
    // negative span.
    if (fogEndDistance <= fogStartDistance) return distanceMetres < fogStartDistance ? 1.0f : 0.0f;
    return Mathf::Clamp01((fogEndDistance - distanceMetres) / (fogEndDistance - fogStartDistance));
}

void RenderSettings::Reset() {
    skybox.reset();
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
}

}  // namespace engine
