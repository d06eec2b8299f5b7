/*
 * Derives a camera's view matrix by inverting its placement in the world, and its projection from
 * clip distances and an aspect that are first made usable.
 */
#include "frontend/render_frame.h"

namespace frontend {

engine::Matrix4x4 ViewMatrix(const CameraView& camera) {
    return engine::Matrix4x4::TRS(camera.position, camera.rotation, {1, 1, 1}).inverse();
}

engine::Matrix4x4 ProjectionMatrix(const CameraView& camera, float aspect) {
    float nearClip = camera.nearClip > 1e-3f ? camera.nearClip : 1e-3f;
    // Keeps far beyond near: 5 and 5 become 5 and 6.
    float farClip = camera.farClip > nearClip + 1e-3f ? camera.farClip : nearClip + 1.0f;
    return engine::Matrix4x4::Perspective(camera.fieldOfViewDeg, aspect > 0 ? aspect : 1.0f,
                                          nearClip, farClip);
}

}  // namespace frontend
