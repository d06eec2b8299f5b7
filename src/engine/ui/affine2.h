#pragma once
#include "engine/math/vector2.h"

namespace engine {

// A 2-D affine map p' = ex·p.x + ey·p.y + t. UI elements are drawn with an
// orthographic projection, so a rotated and scaled element reduces to one of
// these from its local space to canvas space.
struct Affine2 {
    Vector2 ex{1, 0};
    Vector2 ey{0, 1};
    Vector2 t{0, 0};

    constexpr Vector2 Apply(Vector2 p) const { return ex * p.x + ey * p.y + t; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return ex * v.x + ey * v.y; }
    // this ∘ o: first o, then this.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {ApplyVector(o.ex), ApplyVector(o.ey), Apply(o.t)};
    }
    constexpr float determinant() const { return ex.x * ey.y - ey.x * ex.y; }

    // The local point that maps to p; false when the map is singular (scale 0).
    bool TryInverseApply(Vector2 p, Vector2& out) const {
        float det = determinant();
        if (det > -1e-12f && det < 1e-12f) return false;
        Vector2 d = p - t;
        out = {(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
        return true;
    }
    static constexpr Affine2 Translation(Vector2 t) { return {{1, 0}, {0, 1}, t}; }
};

}  // namespace engine
