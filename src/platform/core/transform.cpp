#include "platform/core/transform.hpp"

#include "platform/core/scene_object.hpp"

namespace pw {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parentObject();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * worldRotation).normalized()
                       : worldRotation.normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 s = lossyScale();
    const Vector3 unrotated = Quaternion::Inverse(rotation()) * (world - position());
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 degrees, bool inWorldSpace) {
    const Quaternion turn = Quaternion::Euler(degrees);
    if (inWorldSpace) {
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - position();
    if (direction.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, up));
}

}  // namespace pw
