/*
 * Turns local poses into world poses and back, and works out the poses used for drawing between
 * physics steps. World getters share WorldPose, which remembers its result until the global change
 * count moves; setters convert to local values through the parent and then call Moved. For
 * drawing, the world calls NoteMovesBeforeSteps once ahead of a frame's steps and
 * RecordPhysicsStep after each, and DrawnPose blends the two recorded poses.
 */
#include "platform/core/transform.hpp"

#include <atomic>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"

namespace pw {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parentObject();
    return p ? &p->transform() : nullptr;
}

namespace {
// Changes to any local pose or parent link so far; starts above the count a
// new transform's remembered pose carries, so that one is worked out first.
std::atomic<std::uint64_t> poseChanges{1};
}  // namespace

// One count serves all transforms, so a change to one object outdates the remembered pose of
// unrelated ones too. That costs some recomputing but spares a walk over the descendants on each
// change.
void Transform::Moved() {
    poseChanges.fetch_add(1, std::memory_order_relaxed);
}

// Each world figure is worked out from the root down, once per level, with
// the same operations in the same order as the level-by-level definition
// (a child's position is its parent's TransformPoint of its local one): a
// point of an object n levels deep costs n steps, not n squared.
void Transform::WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    const std::uint64_t now = poseChanges.load(std::memory_order_relaxed);
    if (worldPoseAt_ != now) {
        const Transform* p = parent();
        if (!p) {
            worldPosition_ = localPosition_;
            worldRotation_ = localRotation_;
            worldScale_ = localScale_;
        } else {
            Vector3 parentPosition, parentScale;
            Quaternion parentRotation;
            p->WorldPose(parentPosition, parentRotation, parentScale);
            // Scale, then rotate, then move: local x 3 under an unrotated parent at x 10 with
            // scale 2 lands at 10 + 2 * 3 = 16.
            worldPosition_ =
                parentPosition + parentRotation * Vector3::Scale(parentScale, localPosition_);
            // Normalized at each level so that rounding does not build up with depth.
            worldRotation_ = (parentRotation * localRotation_).normalized();
            worldScale_ = Vector3::Scale(parentScale, localScale_);
        }
        worldPoseAt_ = now;
    }
    position = worldPosition_;
    rotation = worldRotation_;
    scale = worldScale_;
}

Vector3 Transform::position() const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return position;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    // The inverse of the step in WorldPose: world x 16 under an unrotated parent at x 10 with
    // scale 2 is stored as local x 3.
    localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
    Moved();
}

Quaternion Transform::rotation() const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return rotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    // Takes the parent's turn off from the left: a world turn of 120 degrees about y under a
    // parent turned 90 about y leaves 30 locally.
    localRotation_ = p ? (Quaternion::Inverse(p->rotation()) * worldRotation).normalized()
                       : worldRotation.normalized();
    Moved();
}

Vector3 Transform::lossyScale() const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return scale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 position, scale;
    Quaternion rotation;
    WorldPose(position, rotation, scale);
    return position + rotation * Vector3::Scale(scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 position, s;
    Quaternion rotation;
    WorldPose(position, rotation, s);
    // Undoes TransformPoint in reverse order: position, rotation, then scale.
    const Vector3 unrotated = Quaternion::Inverse(rotation) * (world - position);
    // An axis of scale 0 flattens every point, so no original value can be recovered; it reads as
    // 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool inWorldSpace) {
    // An own-axes delta is turned but not scaled, so a length of 1 stays 1 in the world even below
    // a scaled parent.
    SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(Vector3 degrees, bool inWorldSpace) {
    const Quaternion turn = Quaternion::Euler(degrees);
    if (inWorldSpace) {
        // The side of the product picks the axes: on the left the turn is about the world's, on
        // the right about the object's own.
        SetRotation(turn * rotation());
    } else {
        SetLocalRotation(localRotation_ * turn);
    }
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 direction = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (direction.sqrMagnitude() > 0.0f) SetRotation(Quaternion::LookRotation(direction, up));
}

// ---- Drawn pose ------------------------------------------------------------------

void Transform::NoteMovesBeforeSteps() {
    stepsRecorded_ = true;
    // A pose that differs from the last recorded one was changed outside the steps. Both entries
    // take the new pose, so the blend starts there and not at the old place.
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
    // The former newest pose has moved to slot 0 by now. An x of 1.0 after one step and 1.2 after
    // the next leaves the pair 1.0, 1.2.
    stepPosition_[1] = localPosition_;
    stepRotation_[1] = localRotation_;
}

bool Transform::DrawnBetweenSteps() const {
    // Two tests: nothing has moved the object since the last step, and that step did change its
    // pose. Either failing means it is drawn at its current pose.
    return localPosition_ == stepPosition_[1] && localRotation_ == stepRotation_[1] &&
           (stepPosition_[0] != stepPosition_[1] || stepRotation_[0] != stepRotation_[1]);
}

void Transform::DrawnPose(Vector3& position, Quaternion& rotation) const {
    Vector3 scale;
    DrawnPose(position, rotation, scale);
}

void Transform::DrawnPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
    Vector3 localPosition = localPosition_;
    Quaternion localRotation = localRotation_;
    if (DrawnBetweenSteps()) {
        // With steps at x 1.0 and 1.2 and a fraction of 0.25 the object is drawn at 1.05, so
        // drawing trails the stepped pose by up to one step.
        const float f = owner_.world().time().physicsStepFraction;
        localPosition = Vector3::Lerp(stepPosition_[0], stepPosition_[1], f);
        localRotation = Quaternion::Slerp(stepRotation_[0], stepRotation_[1], f);
    }
    const Transform* p = parent();
    if (!p) {
        position = localPosition;
        rotation = localRotation;
        scale = localScale_;
        return;
    }
    Vector3 parentPosition, parentScale;
    Quaternion parentRotation;
    // Goes up through the parents' drawn poses, so a child that did not move itself still follows
    // a parent that is being blended. The result is not remembered, as the step fraction changes
    // without a call to Moved.
    p->DrawnPose(parentPosition, parentRotation, parentScale);
    position = parentPosition + parentRotation * Vector3::Scale(parentScale, localPosition);
    rotation = (parentRotation * localRotation).normalized();
    scale = Vector3::Scale(parentScale, localScale_);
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
