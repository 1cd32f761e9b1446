#pragma once
// The physics world: the world service that steps rigid bodies, colliders and
// joints, and reports contacts to components.
//
// Get it with `world.Service<PhysicsWorld>()` (components do so themselves);
// it hooks itself into the world's fixed step. Each step of dt seconds:
//   1. bodies, colliders and joints added or changed since are built; static
//      and kinematic poses are read from their Transforms;
//   2. one simulation step of exactly dt (no sub-steps, so a run with a fixed
//      frame time repeats bit for bit);
//   3. dynamic bodies write their poses to their Transforms;
//   4. contact begins are found and delivered (see below).
//
// Contacts. A pair of colliders is "touching" in a step when their shapes
// overlap (a trigger pair) or press on or reach each other (a solid pair); a
// begin event is raised for every pair touching in this step that was not in
// the previous one. Pairs with a trigger raise trigger begins, the others
// collision begins with the bodies' relative speed at the contact as they
// approached. Bodies set to continuous collision detection are also swept
// along their path, so they raise a trigger begin for every trigger they
// crossed during the step, however thin. Each begin reaches both objects
// (World::DispatchTriggerBegin / DispatchCollisionBegin), and the object of a
// Rigidbody also hears the begins of colliders on its child objects (once per
// other object and step). Order: pairs sorted by the creation order of the
// two objects (the earlier one first), the earlier-created object receiving
// first; so the order does not depend on memory addresses. All begins of a
// step are delivered, also to objects that a handler destroyed during the
// delivery (removal waits for the end of the frame); objects deactivated by a
// handler hear nothing more, and whatever a handler adds joins the simulation
// at the next step. A handler may ask currentContact() for the point of
// first touch and where its object was then.
//
// Pairs never touch when both colliders are static, when neither is a trigger
// and neither belongs to a dynamic body, when both belong to the same body,
// or when their layers are set to ignore each other.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/core/math.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/contact_info.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace pw {

class PhysicsScene;

class PhysicsWorld {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // 3D gravity, m/s²: what moves bodies that use gravity.
    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    // The 2D gravity setting: stored for the aim preview, moves nothing.
    Vector2 gravity2D() const { return gravity2D_; }
    void SetGravity2D(Vector2 gravity) { gravity2D_ = gravity; }

    // Layers 0..31 of scene objects (SceneObject::layer). Colliders on a pair
    // of ignored layers pass through each other and raise no events.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The first collider along the ray from `origin` in `direction` within
    // `maxDistance`, among those on layers in `layerMask` (bit n for layer n).
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers,
                                      bool hitTriggers = true);

    // While a contact begin is being delivered, what is known about that
    // contact from the receiver's side; nullptr at any other time.
    const ContactInfo* currentContact() const;

    // One step of `seconds`; the world calls this once per fixed step.
    void Step(float seconds);

    // Collision objects in the simulation now (bodies, static colliders and
    // triggers): for checks that removed objects really left it.
    std::size_t simulatedObjectCount() const;

  private:
    friend class Collider;
    friend class HingeJoint;
    friend class Rigidbody;

    std::shared_ptr<PhysicsScene> scene_;
    Vector2 gravity2D_{0.0f, -9.81f};
};

}  // namespace pw
