#pragma once
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// Column-major 4×4 matrix: m[column * 4 + row], the layout OpenGL uploads as is.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Vertical field of view in degrees; maps view space looking down +z to clip space.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // General inverse; the identity when the matrix is singular.
    Matrix4x4 inverse() const;
};

}  // namespace engine
