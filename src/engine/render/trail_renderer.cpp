/*
 * Keeps a trail's points, sampling the transform and expiring by age each late update.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace engine {

namespace {
// Lets a point expire when its summed frame times fall just short of `time` through rounding.
constexpr float kEpsilon = 1e-6f;
}

float TrailRenderer::WidthAt(float ageSeconds) const {
    return Mathf::Lerp(startWidth, endWidth, time > 0.0f ? ageSeconds / time : 1.0f);
}

Color TrailRenderer::ColorAt(float ageSeconds) const {
    return Color::Lerp(startColor, endColor, time > 0.0f ? ageSeconds / time : 1.0f);
}

void TrailRenderer::Simulate(float seconds) {
    if (seconds > 0.0f) {
        // New points join at the back with age 0, so the front is oldest and expiry can stop at
        // the first survivor.
        for (Point& p : points_) p.age += seconds;
        while (!points_.empty() && points_.front().age + kEpsilon >= time) points_.pop_front();
    }
    if (!emitting) return;
    Vector3 here = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, here) >= minVertexDistance) {
        points_.push_back({here, 0.0f});
    }
}

void TrailRenderer::LateUpdate() {
    Simulate(Time::deltaTime());
}

}  // namespace engine
