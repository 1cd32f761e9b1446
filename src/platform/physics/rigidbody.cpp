/*
 * Keeps a body's settings and start state, and passes them to the physics scene. Enabling
 * registers with the scene, which builds the Bullet body later, so most calls have two paths: with
 * a built body they act on Bullet directly, without one they use the Transform or the stored
 * velocities and pushes. Record() makes that choice. Most setters store the value first and then
 * notify the scene, which needs only registration, not a built body.
 */
#include "platform/physics/rigidbody.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/physics/physics_scene.hpp"
#include "platform/physics/physics_world.hpp"

namespace pw {
namespace {

// Bodies lighter than this would make the solver unstable, kilograms.
constexpr float kMinimumMass = 1e-3f;
// Float sums of fixed steps fall just short of round numbers.
constexpr float kRestTolerance = 1e-4f;

// The world-space inertia tensor times `v` (zero along locked or massless axes).
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
    const btVector3& inverse = body.getInvInertiaDiagLocal();
    // A zero inverse marks a locked or massless axis and stays zero instead of dividing by zero:
    // (2, 0, 4) becomes (0.5, 0, 0.25).
    auto invert = [](btScalar x) { return x > 0 ? 1 / x : btScalar(0); };
    const btVector3 diagonal(invert(inverse.x()), invert(inverse.y()), invert(inverse.z()));
    const btMatrix3x3& r = body.getWorldTransform().getBasis();
    // Read from the right: turn v into body axes, where the tensor is diagonal, scale it, then
    // turn it back to world axes.
    return r * (diagonal * (r.transpose() * v));
}

}  // namespace

// Harmless after OnDisable(), since Leave() has by then cleared both the record and the scene
// handle.
Rigidbody::~Rigidbody() {
    Leave();
}

void Rigidbody::OnEnable() {
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    scene_ = physics.scene_;
    record_ = physics.scene_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::Leave() {
    // The lock keeps the scene alive during the removal. If the scene is already gone, the record
    // went with it, so only the handles are dropped.
    if (auto scene = scene_.lock(); scene && record_) {
        scene->RemoveBody(record_);
        // It comes back at rest.
        velocity_ = {};
        angularVelocity_ = {};
    }
    record_ = nullptr;
    scene_.reset();
}

// The expiry test must come first: the scene owns the record, so record_ dangles once the scene is
// gone. A registered body that is not built yet also gives null.
BodyRecord* Rigidbody::Record() const {
    return !scene_.expired() && record_ && record_->body ? record_ : nullptr;
}

bool Rigidbody::isSimulated() const {
    return Record() != nullptr;
}

void Rigidbody::SettingsChanged() {
    if (auto scene = scene_.lock(); scene && record_) scene->BodySettingsChanged(*record_);
}

void Rigidbody::SetMass(float kilograms) {
    mass_ = std::max(kilograms, kMinimumMass);
    SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
    // With 0 as the first argument, NaN also ends up as 0, because the comparison fails.
    drag_ = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    SettingsChanged();
}

void Rigidbody::SetSleepSpeeds(float metresPerSecond, float radiansPerSecond) {
    sleepLinearSpeed_ = std::max(0.0f, metresPerSecond);
    sleepAngularSpeed_ = std::max(0.0f, radiansPerSecond);
    SettingsChanged();
}

// With the default of 2 seconds, 5 becomes 2, 0.5 stays and -1 becomes 0.
void Rigidbody::SetSleepDelay(float seconds) {
    // NaN goes to the default.
    sleepDelay_ = seconds >= 0.0f ? std::min(seconds, kDefaultSleepDelay)
                                  : (seconds < 0.0f ? 0.0f : kDefaultSleepDelay);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetection(CollisionDetection detection) {
    detection_ = detection;
    SettingsChanged();
}

void Rigidbody::SetConstraints(unsigned constraints) {
    constraints_ = constraints;
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float radiansPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radiansPerSecond);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must not reset the velocities below.
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    velocity_ = {};
    angularVelocity_ = {};
    if (auto scene = scene_.lock(); scene && record_) scene->SetKinematic(*record_, kinematic);
}

Vector3 Rigidbody::velocity() const {
    if (const BodyRecord* r = Record()) return FromBt(r->body->getLinearVelocity());
    return kinematic_ ? Vector3{} : velocity_;
}

void Rigidbody::SetVelocity(Vector3 metresPerSecond) {
    if (kinematic_) return;
    if (BodyRecord* r = Record()) {
        // The factor is 0 on frozen axes, so a direct write cannot move the body along them: (3,
        // 4, 5) with Y frozen gives (3, 0, 5).
        r->body->setLinearVelocity(ToBt(metresPerSecond) * r->body->getLinearFactor());
        r->body->activate(true);
    } else {
        velocity_ = metresPerSecond;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (const BodyRecord* r = Record()) return FromBt(r->body->getAngularVelocity());
    return kinematic_ ? Vector3{} : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    if (kinematic_) return;
    if (BodyRecord* r = Record()) {
        r->body->setAngularVelocity(ToBt(radiansPerSecond) * r->body->getAngularFactor());
        r->body->activate(true);
    } else {
        angularVelocity_ = radiansPerSecond;
    }
}

Vector3 Rigidbody::position() const {
    if (const BodyRecord* r = Record()) return FromBt(r->body->getWorldTransform().getOrigin());
    return transform().position();
}

void Rigidbody::SetPosition(Vector3 position) {
    auto scene = scene_.lock();
    BodyRecord* r = Record();
    // With no built body the Transform is enough, as the pose is read from it on entering the
    // simulation.
    if (!scene || !r) {
        transform().SetPosition(position);
        return;
    }
    // Starting from the whole current pose keeps the rotation.
    btTransform pose = r->body->getWorldTransform();
    pose.setOrigin(ToBt(position));
    scene->Teleport(*r, pose);
}

Quaternion Rigidbody::rotation() const {
    if (const BodyRecord* r = Record()) return FromBt(r->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    auto scene = scene_.lock();
    BodyRecord* r = Record();
    if (!scene || !r) {
        transform().SetRotation(rotation);
        return;
    }
    btTransform pose = r->body->getWorldTransform();
    pose.setRotation(ToBt(rotation.normalized()));
    scene->Teleport(*r, pose);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    Apply({false, mode, force});
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    // Turned into world axes now, so a push that waits for the body keeps the orientation of this
    // call.
    Apply({false, mode, rotation() * force});
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    Apply({true, mode, torque});
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
    Apply({true, mode, rotation() * torque});
}

void Rigidbody::Apply(const Push& push) {
    // Tested before queuing, so pushes on a kinematic body are dropped, not saved for when it
    // turns dynamic.
    if (kinematic_) return;
    BodyRecord* r = Record();
    if (!r) {
        pending_.push_back(push);  // applied when the body is built
        return;
    }
    btRigidBody& body = *r->body;
    // A sleeping body ignores what it is given until woken.
    body.activate(true);
    const btVector3 v = ToBt(push.value);
    if (!push.angular) {
        switch (push.mode) {
            case ForceMode::Force:
                body.applyCentralForce(v);  // cleared after the next step
                break;
            case ForceMode::Acceleration:
                // Bullet divides by the mass again: 3 m/s² on 2 kg is applied as 6 N and gives 3
                // m/s².
                body.applyCentralForce(v * mass_);
                break;
            case ForceMode::Impulse:
                body.applyCentralImpulse(v);
                break;
            case ForceMode::VelocityChange:
                body.applyCentralImpulse(v * mass_);
                break;
        }
        return;
    }
    switch (push.mode) {
        case ForceMode::Force:
            body.applyTorque(v);
            break;
        case ForceMode::Acceleration:
            // Multiplying by the inertia cancels Bullet's inverse inertia, leaving v as the
            // angular acceleration.
            body.applyTorque(InertiaTimes(body, v));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so no inertia is needed, but frozen axes must be
            // masked here.
            body.setAngularVelocity(body.getAngularVelocity() + v * body.getAngularFactor());
            break;
    }
}

bool Rigidbody::IsSleeping() const {
    const BodyRecord* r = Record();
    if (!r) return false;
    // A sum of 0.09995 s already counts as the full 0.1 s thanks to the tolerance.
    if (r->kinematic) return r->stillSeconds + kRestTolerance >= kKinematicRestSeconds;
    return r->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    BodyRecord* r = Record();
    if (!r) return;
    // Kinematic sleep is judged by the still time alone, so waking restarts that count.
    if (r->kinematic) {
        r->stillSeconds = 0.0f;
    } else {
        r->body->activate(true);
    }
}

}  // namespace pw
