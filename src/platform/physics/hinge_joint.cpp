/*
 * Links a hinge component to its record in the physics scene. Enabling registers it, disabling or
 * destruction removes it, and setters ask the scene to remake the constraint. The scene is held
 * weakly, so every use checks that it still exists.
 */
#include "platform/physics/hinge_joint.hpp"

#include "platform/core/world.hpp"
#include "platform/physics/physics_scene.hpp"
#include "platform/physics/physics_world.hpp"

namespace pw {

HingeJoint::~HingeJoint() {
    Leave();
}

void HingeJoint::OnEnable() {
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    scene_ = physics.scene_;
    record_ = physics.scene_->AddJoint(*this);
}

void HingeJoint::OnDisable() {
    Leave();
}

void HingeJoint::Leave() {
    // Leave can run twice, on disable and again on destruction; clearing both members makes the
    // second call do nothing.
    if (auto scene = scene_.lock(); scene && record_) scene->RemoveJoint(record_);
    record_ = nullptr;
    scene_.reset();
}

void HingeJoint::Changed() {
    if (auto scene = scene_.lock(); scene && record_) scene->JointChanged(*record_);
}

void HingeJoint::SetConnectedBody(Ref<Rigidbody> body) {
    connectedBody_ = std::move(body);
    Changed();
}

void HingeJoint::SetAnchor(Vector3 anchor) {
    anchor_ = anchor;
    Changed();
}

void HingeJoint::SetAxis(Vector3 axis) {
    axis_ = axis;
    Changed();
}

float HingeJoint::angle() const {
    if (scene_.expired() || !record_ || !record_->hinge) return 0.0f;
    return record_->hinge->getHingeAngle() * mathf::kRadToDeg;
}

bool HingeJoint::isConnected() const {
    return !scene_.expired() && record_ && record_->hinge;
}

}  // namespace pw
