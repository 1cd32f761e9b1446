/*
 * Works out world values on request from the stored local pose by recursing up the parents, so a
 * moved parent carries its children along without any update. World setters go the other way,
 * turning a world value into a local one through the parent. For drawing, two more local poses are
 * kept: NoteMovesBeforeSteps and RecordPhysicsStep maintain them around the physics steps, and
 * DrawnPose blends between them.
 */
#include "platform/core/transform.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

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
    // Cancels the parent's rotation on the left, the reverse of rotation().
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * worldRotation).normalized()
                       : worldRotation.normalized();
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scales, then rotates, then moves; InverseTransformPoint undoes these in the opposite order.
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 s = lossyScale();
    const Vector3 unrotated = Quaternion::Inverse(rotation()) * (world - position());
    // An axis with zero scale can't be inverted, so it reads as 0.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 degrees, bool inWorldSpace) {
    const Quaternion turn = Quaternion::Euler(degrees);
    // Multiplying on the left turns about the world's axes, on the right about the object's own.
    if (inWorldSpace) {
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - position();
    // A target at this very position gives no direction, so the rotation stays.
    if (direction.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, up));
}

// ---- Drawn pose ------------------------------------------------------------------

void Transform::NoteMovesBeforeSteps() {
    stepsRecorded_ = true;
    // Both slots take the new pose, so a teleport leaves no gap to blend across.
    if (localPosition_ != stepPosition_[1] || localRotation_ != stepRotation_[1]) {
        stepPosition_[0] = stepPosition_[1] = localPosition_;
        stepRotation_[0] = stepRotation_[1] = localRotation_;
    }
}

void Transform::RecordPhysicsStep() {
    // An object made during the steps starts its history where it is.
    stepPosition_[0] = stepsRecorded_ ? stepPosition_[1] : localPosition_;
    stepRotation_[0] = stepsRecorded_ ? stepRotation_[1] : localRotation_;
    stepsRecorded_ = true;
    // Slots at 0 and 1 become 1 and 2 after a step to 2; at a step fraction of 0.25 the object is
    // then drawn at 1.25.
    stepPosition_[1] = localPosition_;
    stepRotation_[1] = localRotation_;
}

bool Transform::DrawnBetweenSteps() const {
    // Compared exactly: a local move since the last step fails the first test, and an object that
    // the step left at rest fails the second.
    return localPosition_ == stepPosition_[1] && localRotation_ == stepRotation_[1] &&
           (stepPosition_[0] != stepPosition_[1] || stepRotation_[0] != stepRotation_[1]);
}

void Transform::DrawnPose(Vector3& position, Quaternion& rotation) const {
    Vector3 localPosition = localPosition_;
    Quaternion localRotation = localRotation_;
    if (DrawnBetweenSteps()) {
        const float f = owner_.world().time().physicsStepFraction;
        localPosition = Vector3::Lerp(stepPosition_[0], stepPosition_[1], f);
        localRotation = Quaternion::Slerp(stepRotation_[0], stepRotation_[1], f);
    }
    const Transform* p = parent();
    if (!p) {
        position = localPosition;
        rotation = localRotation;
        return;
    }
    Vector3 parentPosition;
    Quaternion parentRotation;
    // Uses the parent's drawn pose, so a child at rest moves evenly with a blended parent; scale
    // is not blended.
    p->DrawnPose(parentPosition, parentRotation);
    position = parentPosition + parentRotation * Vector3::Scale(p->lossyScale(), localPosition);
    rotation = (parentRotation * localRotation).normalized();
}

Vector3 Transform::drawnPosition() const {
    Vector3 position;
    Quaternion rotation;
    DrawnPose(position, rotation);
    return position;
}

Quaternion Transform::drawnRotation() const {
    Vector3 position;
    Quaternion rotation;
    DrawnPose(position, rotation);
    return rotation;
}

}  // namespace pw
