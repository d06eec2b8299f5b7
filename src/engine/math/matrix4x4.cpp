/*
 * Builds transform and projection matrices, multiplies and inverts them, and applies them to
 * points and directions. Vectors are columns on the right, so in a product the right-hand matrix
 * acts first. A new matrix starts as the identity, and the builders write only the entries that
 * differ, except Perspective, which clears it first. Which Multiply method fits depends on the
 * bottom row and on whether translation should count.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

namespace engine {

// Composes translation * rotation * scale, so a point is scaled first, then rotated, then moved.
// Each of the first three columns is a rotated axis times its scale. The formulas assume q has
// unit length; otherwise the rotation part brings in scaling of its own. The bottom row stays 0,
// 0, 0, 1 from the identity.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r;
    float x = q.x, y = q.y, z = q.z, w = q.w;
    r(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
    r(1, 0) = (2 * (x * y + w * z)) * s.x;
    r(2, 0) = (2 * (x * z - w * y)) * s.x;
    r(0, 1) = (2 * (x * y - w * z)) * s.y;
    r(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
    r(2, 1) = (2 * (y * z + w * x)) * s.y;
    r(0, 2) = (2 * (x * z + w * y)) * s.z;
    r(1, 2) = (2 * (y * z - w * x)) * s.z;
    r(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
    r(0, 3) = t.x;
    r(1, 3) = t.y;
    r(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    Matrix4x4 r;
    // Cotangent of half the vertical angle: 90 degrees gives 1, so a point at height y = z lands
    // on the top edge.
    float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    // The identity's 1 at (3, 3) would otherwise be added to the clip w.
    for (float& v : r.m) v = 0.0f;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two entries send zNear to -1 and zFar to 1 after the divide. With 1 and 3 they are 2
    // and -3: z = 1 gives -1 / 1 and z = 3 gives 3 / 3.
    r(2, 2) = (zFar + zNear) / (zFar - zNear);
    r(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    // Copies view z into w, so the later divide shrinks things with distance.
    r(3, 2) = 1.0f;
    return r;
}

// Maps the box linearly onto [-1, 1] on each axis; w stays 1, so no perspective arises. With l = 0
// and rt = 10 the x scale is 0.2 and the offset -1. In depth, z = -n goes to -1 and z = -f to 1,
// so this view looks down -z. Opposite sides must differ, as their differences are divisors.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    r(2, 2) = -2.0f / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // Results go into a separate matrix, since each entry still needs the unchanged operands.
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, c);
            r(row, c) = s;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // When w is 0 the point has no finite position, so the undivided coordinates are returned.
    return w != 0.0f ? Vector3{x / w, y / w, z / w} : Vector3{x, y, z};
}

// Skips the bottom row and the divide. It matches MultiplyPoint only when that row is 0, 0, 0, 1,
// as TRS leaves it; a projection needs MultiplyPoint.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the fourth column, so translation has no effect. Scale still applies, so a direction
// may come back with another length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Divides the adjugate, the transposed matrix of cofactors, by the determinant. Each inv entry is
// a signed 3×3 determinant of the elements outside one row and column.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along one line of the matrix, reusing four cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // The determinant shrinks with the cube of a uniform scale: 1e-6 gives 1e-18 and is inverted,
    // while 1e-7 gives 1e-21 and returns the identity. Callers cannot tell that from a real
    // identity result.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
