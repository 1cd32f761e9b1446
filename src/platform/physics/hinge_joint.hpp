#pragma once
// A hinge: holds this object's Rigidbody to a connected body (or to the world)
// at `anchor`, free to turn only about `axis`; with `useSpring` it is pulled
// towards the spring's target angle.
//
// The anchor and axis are in this object's local space (the anchor scales
// with the object). The joint is made when the object's body and the
// connected one are in the simulation, at their poses then: `angle()` is 0 at
// that relative pose and grows as this body turns about the axis (left-handed,
// as rotations are) relative to the connected body. Changing the anchor, the
// axis or the connected body remakes the joint; the spring can be written
// every frame and is only read.

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/joint_spring.hpp"

namespace pw {

class PhysicsScene;
class Rigidbody;
struct JointRecord;

class HingeJoint final : public Component {
  public:
    ~HingeJoint() override;

    // Empty: the joint holds the body to the world.
    Ref<Rigidbody> connectedBody() const { return connectedBody_; }
    void SetConnectedBody(Ref<Rigidbody> body);
    Vector3 anchor() const { return anchor_; }
    void SetAnchor(Vector3 anchor);
    Vector3 axis() const { return axis_; }
    void SetAxis(Vector3 axis);

    bool useSpring() const { return useSpring_; }
    void SetUseSpring(bool use) { useSpring_ = use; }
    const JointSpring& spring() const { return spring_; }
    void SetSpring(const JointSpring& spring) { spring_ = spring; }

    // The present angle, degrees in (−180, 180]; 0 while the joint is not made.
    float angle() const;
    // The joint exists in the simulation now.
    bool isConnected() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    void Leave();
    void Changed();

    std::weak_ptr<PhysicsScene> scene_;
    JointRecord* record_ = nullptr;  // owned by the scene while registered
    Ref<Rigidbody> connectedBody_;
    Vector3 anchor_;
    Vector3 axis_{1, 0, 0};
    bool useSpring_ = false;
    JointSpring spring_;
};

}  // namespace pw
