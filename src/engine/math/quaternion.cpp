/*
 * Builds rotations from angles, axes and directions, blends them and turns them back into Euler
 * angles. Angles are degrees at the interface and radians inside. LookRotation goes through
 * FromBasis, Euler through AngleAxis, and RotateTowards through Angle and SlerpUnclamped. A
 * quaternion and its negation are the same rotation, so the blends flip one input when needed to
 * take the short way. Inputs to the blends and to Angle should have unit length, because Dot is
 * read as a cosine.
 */
#include "engine/math/quaternion.h"

#include <cmath>

namespace engine {

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    auto axis = [](float deg, Vector3 a) { return AngleAxis(deg, a); };
    return axis(yDeg, Vector3::up()) * axis(xDeg, Vector3::right()) *
           axis(zDeg, Vector3::forward());
}

Quaternion Quaternion::AngleAxis(float angleDeg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    // A quaternion acts on both sides of the vector, so it stores half the angle: 90 degrees about
    // y gives y and w of about 0.707.
    float half = angleDeg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// Turns three orthonormal axes into a quaternion. The branch picks a component that is large
// enough to divide by: for a true rotation s is at least 2 in each case. With identity axes the
// trace is 3, s is 4 and w is 1.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // Columns r, u, f of a rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Forward parallel to up: any right vector perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f)
                .normalized();
        r = Vector3::Cross(f, r).normalized();
    }
    // f and r are perpendicular unit vectors, so u needs no normalizing; it replaces the caller's
    // up, which may lean towards f.
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite vectors have a zero cross product and so no axis. Any perpendicular axis serves for
    // the half turn; up replaces right when a lies along right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ, whose ratio is tan(θ / 2), so
    // normalizing gives the half angle without trigonometry. At 90 degrees both are 1, then about
    // 0.707.
    return Quaternion{c.x, c.y, c.z, 1.0f + d}.normalized();
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // A negative dot means the long way round; negating b keeps its rotation and shortens the
    // path.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs make sin(theta) tiny, so a normalized straight blend replaces the
    // division.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Cheaper than Slerp, but the turning speed varies along the way; the ends agree.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}
        .normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain. Angles below roughly 0.16 degrees count as 0.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz, the order Euler() composes.
    float m02 = 2.0f * (x * z + w * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m20 = 2.0f * (x * z - w * y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx), ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Near a pitch of ±90 degrees, y and z turn about the same axis and only their combination
        // can be recovered. All of it goes to y: Euler(90, 30, 10) comes back as about (90, 20,
        // 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        // Adding 360 to a tiny negative angle can round to 360 itself, which must become 0.
        return d >= 360.0f ? 0.0f : d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
