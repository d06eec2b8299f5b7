#pragma once
// Private to engine/physics. Our axes and Bullet's are the same (y up, z
// forward, metres, same quaternion product), so conversion is a copy.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A rigid pose: position (m) and rotation, no scale.
struct Pose {
    Vector3 position;
    Quaternion rotation;

    Vector3 TransformPoint(Vector3 local) const { return position + rotation * local; }
    Pose operator*(const Pose& local) const {
        return {TransformPoint(local.position), rotation * local.rotation};
    }
    Pose Inverse() const {
        Quaternion inv = Quaternion::Inverse(rotation);
        return {inv * -position, inv};
    }
    btTransform ToBt() const { return btTransform(engine::ToBt(rotation), engine::ToBt(position)); }
    static Pose FromBt(const btTransform& t) {
        return {engine::FromBt(t.getOrigin()), engine::FromBt(t.getRotation())};
    }
};

}  // namespace engine
