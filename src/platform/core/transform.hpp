#pragma once
// Position, rotation and scale of a scene object, relative to its parent
// (local) and to the world. Euler angles are degrees, applied z, x, then y;
// read back, each lies in [0, 360).

#include <cstdint>

#include "platform/core/math.hpp"

namespace pw {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }
    // The parent's transform, or nullptr at the root.
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        Moved();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::Euler(degrees);
        Moved();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    // The product of the scales up the hierarchy (exact without rotated
    // non-uniform parents, which the game does not use).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }

    // Moves by `delta` in world axes, or in the object's own axes.
    void Translate(Vector3 delta, bool inWorldSpace = false);
    // Turns by Euler degrees about the object's own axes, or the world's.
    void Rotate(Vector3 degrees, bool inWorldSpace = false);
    // Turns +z towards `target` with `up` as the up direction.
    void LookAt(Vector3 target, Vector3 up = Vector3::up());

    // ---- Drawn pose ------------------------------------------------------
    // What the renderer shows between physics steps. An object that the last
    // physics step moved, and that nothing moved since, is drawn between its
    // poses after the last two steps (position linear, rotation slerp) at the
    // world's step fraction, so motion stepped at 50 Hz looks even at any
    // frame rate. Anything else is drawn where it is. Game logic and physics
    // read the stepped pose above; only drawing and what follows the drawing
    // (the camera) read these.
    Vector3 drawnPosition() const;
    Quaternion drawnRotation() const;
    void DrawnPose(Vector3& position, Quaternion& rotation) const;
    // The world calls these: before a frame's physics steps (adopts moves
    // made outside them, such as a teleport, so they are never smeared) and
    // after each step.
    void NoteMovesBeforeSteps();
    void RecordPhysicsStep();

    // Any change to a local pose or to a parent link anywhere: every
    // transform's remembered world pose is worked out again on its next use.
    static void Moved();

  private:
    SceneObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // Local pose after the last two physics steps.
    Vector3 stepPosition_[2]{};
    Quaternion stepRotation_[2]{};
    bool stepsRecorded_ = false;  // false until the first step after creation
    // The world pose as last worked out, valid while no pose has changed
    // since (`Moved` counts the changes): a bounding box asks for the same
    // object's world pose at each of its corners, and every object below
    // it for its parents' again.
    mutable std::uint64_t worldPoseAt_ = 0;
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_{};

    bool DrawnBetweenSteps() const;
    // The world position, rotation and scale (lossyScale) in one walk up.
    void WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
    // The drawn pose with the world scale.
    void DrawnPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
};

}  // namespace pw
