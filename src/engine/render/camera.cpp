/*
 * Keeps a shared list of enabled cameras, which the main-camera lookup and allCameras read, and
 * answers per-camera questions about projection and sky. OnEnable appends and OnDisable removes,
 * so list order is enabling order.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"

namespace engine {

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

void Camera::OnEnable() {
    Enabled().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Enabled(), this);
}

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (c->gameObject()->CompareTag("MainCamera") && !c->destroyRequested()) return c;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while iterating over it invalidates the
// iterators.
const std::vector<Camera*>& Camera::allCameras() {
    return Enabled();
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint, float screenWidth,
                                   float screenHeight) const {
    const Transform* t = transform();
    Vector3 view = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
    // Points on the camera plane have no projection; keep them finite at the centre.
    float z = std::fabs(view.z) > 1e-6f ? view.z : 1e-6f;
    // At 60° vertical and 10 m ahead, a point 5.77 m up gives ndcY 1, the top edge. Behind the
    // camera the negative z mirrors x and y, so check the returned z first.
    float ndcX = view.x / (z * tanHalf * aspect);
    float ndcY = view.y / (z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * screenWidth, (ndcY + 1.0f) * 0.5f * screenHeight, view.z};
}

std::shared_ptr<Material> Camera::skyMaterial() const {
    if (auto* own = GetComponent<Skybox>(); own && own->enabled() && own->material)
        return own->material;
    return RenderSettings::skybox;
}

}  // namespace engine
