#pragma once
// The base of every collider: a shape on a scene object that the physics
// world collides with, or, as a trigger, only reports overlaps of.
//
// A collider belongs to the nearest enabled Rigidbody on its own object or
// above it in the hierarchy; several colliders under one body move as one
// (a compound). A collider with no Rigidbody there is static: it stays where
// its Transform puts it (moving that Transform moves it, but nothing gets
// pushed by the move). The object's lossy scale applies to the shape.
//
// Enabled colliders on active objects take part in the simulation; disabled
// ones, and those on inactive objects, leave it and come back when enabled.
// Changes made through the setters take effect at the next physics step.

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/physics/bounds.hpp"
#include "platform/physics/collider_geometry.hpp"

namespace pw {

class PhysicsScene;
class Rigidbody;
struct ColliderRecord;

class Collider : public Component {
  public:
    // Surface defaults: a dull material. Rolling resistance is a lever arm,
    // metres (the resisting torque is about rolling friction × friction of
    // the other surface × normal force): with none a ball rolls on for tens
    // of metres and never sleeps; much more than a tenth of a small stone's
    // radius stops it turning at all, and it slides instead.
    static constexpr float kDefaultFriction = 0.6f;
    static constexpr float kDefaultRollingFriction = 0.02f;

    ~Collider() override;

    // A trigger reports overlaps as trigger contacts and pushes nothing.
    bool isTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    // Surface of the collider. A body with several colliders uses the
    // material of its first solid one.
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }  // 0: no bounce, 1: elastic
    void SetBounciness(float bounciness);
    // Only round shapes (spheres, capsules, cylinders) have rolling
    // resistance; boxes ignore it.
    float rollingFriction() const { return rollingFriction_; }
    void SetRollingFriction(float rollingFriction);

    // The world-space box around the collider as its Transform places it now.
    // It is computed from the Transform, so it is also valid while the
    // collider is disabled or its object inactive.
    Bounds bounds() const;

    // The body this collider moves with: the nearest enabled Rigidbody on its
    // object or a parent; empty for a static collider.
    Ref<Rigidbody> attachedRigidbody() const;

    // The shape in the object's local frame, before scaling.
    virtual ColliderGeometry geometry() const = 0;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when their dimensions change.
    void GeometryChanged();

  private:
    friend class PhysicsScene;
    void Leave();

    std::weak_ptr<PhysicsScene> scene_;
    ColliderRecord* record_ = nullptr;  // owned by the scene while registered
    bool trigger_ = false;
    float friction_ = kDefaultFriction;
    float bounciness_ = 0.0f;
    float rollingFriction_ = kDefaultRollingFriction;
};

}  // namespace pw
