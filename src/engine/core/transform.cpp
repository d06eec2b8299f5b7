/*
 * Stores a tree of local poses and works out world poses by walking up the parent links on each
 * call, so no derived value can go stale. World setters convert their argument into the parent's
 * space and end in the local setters, which bump version_. SetParent keeps parent_ and the
 * parent's children_ list in step, and the walks up and searches down rely on that.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++version_;
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    ++version_;
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++version_;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies per axis and ignores rotation: parent (2,1,1) and local (3,1,1) give (6,1,1).
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotate, then move: scale 2, no rotation and position (1,0,0) take (3,0,0) to
    // (7,0,0).
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the ancestors from the root down, then this level in the reverse order of
    // TransformPoint.
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to 0 has no inverse; it yields 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(Vector3 d, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion r = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 d = worldPoint - position();
    if (d.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(d, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle; refused like the engine we mirror refuses it
    }
    // World values must be read while parent_ is still the old one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        SetLocalScale({safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)});
    }
    ++version_;
    // Comes last so that the callback sees the new parent and the final pose.
    gameObject()->OnParentChanged();
}

// Follows the first child with each name and doesn't back up to try a namesake; an empty path
// gives this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject()->name == head) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    // The index counts places after the removal: in [A,B,C], moving A to 1 gives [B,A,C].
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The size is one too high once this is taken out, and the clamp corrects it: 3 becomes 2.
    SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0);
}

}  // namespace engine
