#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the hierarchy.
// World values are derived from the parent chain when asked for.
class Transform : public Component {
  public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    enum class Space { Self, World };
    void Translate(Vector3 d, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Matrix4x4 localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world position, rotation and scale unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(i); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by a "/"-separated path of names, or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Grows on every change of this transform; lets physics notice a teleport.
    uint32_t version() const { return version_; }

  private:
    friend class GameObject;
    friend class World;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t version_ = 0;
};

}  // namespace engine
