#pragma once
// A rigid body: makes its object, and the colliders on it and below it, move
// under the physics world's forces, gravity and contacts.
//
// Pose: read from the Transform when the body enters the simulation; after
// each step a dynamic body writes its pose back to the Transform. Moving the
// Transform of a dynamic body by hand teleports it (velocity kept). A
// kinematic body is moved only by its Transform: each step it takes the
// Transform's pose, pushes dynamic bodies out of its way, and reads as asleep
// once it has kept still for kKinematicRestSeconds.
//
// Units: kilograms, metres, seconds; angular quantities in radians and world
// axes unless a name says "Relative" (the body's own axes).
//
// A disabled body, or one on an inactive object, leaves the simulation (its
// colliders become static, or join a body further up) and comes back, at rest,
// at its Transform's pose when enabled again.

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace pw {

class PhysicsScene;
struct BodyRecord;

// How AddForce and AddTorque apply their vector.
enum class ForceMode {
    Force,           // N (N·m): spread over the next step, Δv = F·dt/m
    Acceleration,    // m/s² (rad/s²): spread over the next step, mass ignored
    Impulse,         // N·s (N·m·s): at once, Δv = J/m
    VelocityChange,  // m/s (rad/s): at once, mass ignored
};

enum class CollisionDetection {
    Discrete,    // contacts found where the body is at each step
    Continuous,  // also along its path during the step: fast bodies do not
                 // pass through thin colliders unnoticed
};

class Rigidbody final : public Component {
  public:
    // Axes that the simulation must not move or turn the body along (world axes).
    enum Constraint : unsigned {
        kFreezeNone = 0,
        kFreezePositionX = 1u << 0,
        kFreezePositionY = 1u << 1,
        kFreezePositionZ = 1u << 2,
        kFreezeRotationX = 1u << 3,
        kFreezeRotationY = 1u << 4,
        kFreezeRotationZ = 1u << 5,
        kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
        kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    };

    // A cap on the spin, rad/s: keeps small bodies given large torques stable.
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;
    static constexpr float kDefaultAngularDrag = 0.05f;
    // A kinematic body that kept still this long reads as asleep, seconds.
    static constexpr float kKinematicRestSeconds = 0.1f;
    // A dynamic body slower than both speeds (m/s, rad/s) for the delay
    // (seconds) falls asleep, together with whatever rests on or against it
    // once all of that wants to sleep too. The delay cannot be longer than
    // the default.
    static constexpr float kDefaultSleepLinearSpeed = 0.1f;
    static constexpr float kDefaultSleepAngularSpeed = 0.2f;
    static constexpr float kDefaultSleepDelay = 2.0f;

    Rigidbody() = default;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kilograms);  // values below a gram are raised to it
    // Linear and angular drag, 1/s: each step the speed is multiplied by
    // (1 − drag·dt), never below 0.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Switching to dynamic keeps the present pose and starts from rest
    // (velocities set afterwards apply).
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    CollisionDetection collisionDetection() const { return detection_; }
    void SetCollisionDetection(CollisionDetection detection);
    unsigned constraints() const { return constraints_; }
    void SetConstraints(unsigned constraints);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    // When the body counts as at rest, and how long it rests before it
    // sleeps (see kDefaultSleepDelay). Small pieces are given higher speeds
    // and a shorter delay so that they stop costing a step soon after they
    // land.
    float sleepLinearSpeed() const { return sleepLinearSpeed_; }
    float sleepAngularSpeed() const { return sleepAngularSpeed_; }
    void SetSleepSpeeds(float metresPerSecond, float radiansPerSecond);
    float sleepDelay() const { return sleepDelay_; }
    void SetSleepDelay(float seconds);  // clamped to [0, kDefaultSleepDelay]

    // Velocities, world axes. A kinematic body reports how fast its Transform
    // moved it during the last step; setting its velocity does nothing.
    Vector3 velocity() const;
    void SetVelocity(Vector3 metresPerSecond);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 radiansPerSecond);

    // The body's pose. Setting it moves the body (and its Transform) at once.
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);

    // Forces and torques at the centre of mass, in world axes or, for the
    // Relative forms, in the body's own axes. Ignored by kinematic bodies.
    // They wake a sleeping body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Put to rest by the physics world (it stopped moving for a while), or
    // kinematic and still for kKinematicRestSeconds. False outside the
    // simulation.
    bool IsSleeping() const;
    void WakeUp();
    // Taking part in the simulation now (enabled, on an active object, and
    // built at the first step since).
    bool isSimulated() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsScene;
    struct Push {
        bool angular;
        ForceMode mode;
        Vector3 value;  // world axes
    };
    void Apply(const Push& push);
    void Leave();
    BodyRecord* Record() const;  // null unless simulated
    void SettingsChanged();

    std::weak_ptr<PhysicsScene> scene_;
    BodyRecord* record_ = nullptr;  // owned by the scene while registered
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = kDefaultAngularDrag;
    bool useGravity_ = true;
    bool kinematic_ = false;
    CollisionDetection detection_ = CollisionDetection::Discrete;
    unsigned constraints_ = kFreezeNone;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    float sleepLinearSpeed_ = kDefaultSleepLinearSpeed;
    float sleepAngularSpeed_ = kDefaultSleepAngularSpeed;
    float sleepDelay_ = kDefaultSleepDelay;
    // What the body starts with when it enters the simulation.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    // Forces and impulses added before the body entered the simulation.
    std::vector<Push> pending_;
};

}  // namespace pw
