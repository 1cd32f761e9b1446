#pragma once
// Private to the physics layer: the Bullet world behind PhysicsWorld and the
// records that tie components to Bullet objects. Components register here
// when they become live and leave when they stop; Bullet objects are built
// lazily at the next step (or query), so the order in which an object's
// components are enabled does not matter.
//
// Ownership: the scene owns every record and every Bullet object. Records are
// destroyed only on unregistration or with the scene; a Bullet object always
// leaves the Bullet world before it is deleted, and constraints go before the
// bodies they hold, bodies before their shapes.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/body_record.hpp"
#include "platform/physics/bullet.hpp"
#include "platform/physics/collider_record.hpp"
#include "platform/physics/contact_info.hpp"
#include "platform/physics/contact_tracker.hpp"
#include "platform/physics/joint_record.hpp"
#include "platform/physics/pair_filter.hpp"
#include "platform/physics/raycast_hit.hpp"

namespace pw {

class Collider;
class HingeJoint;
class Rigidbody;
class SceneObject;
class World;

class PhysicsScene {
  public:
    explicit PhysicsScene(World& world);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // ---- Registration (from the components' enable and disable hooks) ----
    ColliderRecord* AddCollider(Collider& collider);
    void RemoveCollider(ColliderRecord* record);
    void ColliderShapeChanged(ColliderRecord& record);
    void ColliderKindChanged(ColliderRecord& record);
    void ColliderMaterialChanged(ColliderRecord& record);

    BodyRecord* AddBody(Rigidbody& body);
    void RemoveBody(BodyRecord* record);
    // Mass, drag, gravity, constraints or collision detection changed.
    void BodySettingsChanged(BodyRecord& record);
    void SetKinematic(BodyRecord& record, bool kinematic);
    // Moves a built body (and its Transform) at once.
    void Teleport(BodyRecord& record, const btTransform& pose);

    JointRecord* AddJoint(HingeJoint& joint);
    void RemoveJoint(JointRecord* record);
    void JointChanged(JointRecord& record);

    // ---- Settings ----
    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;

    // ---- Stepping and queries ----
    void Step(float dt);
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                      std::uint32_t layerMask, bool hitTriggers);
    const ContactInfo* currentContact() const { return current_; }
    std::size_t simulatedObjectCount() const;

    // The broad phase's pair test (see PairFilter).
    bool MayTouch(const btCollisionObject& a, const btCollisionObject& b) const;

  private:
    // What a Bullet collision object stands for, read from its user index.
    enum ObjectKind : int { kUnknown = 0, kBodyObject = 1, kColliderObject = 2 };
    struct ObjectInfo {
        BodyRecord* body = nullptr;          // the body it is or belongs to
        ColliderRecord* collider = nullptr;  // own objects: its collider
        bool isStatic = false;
        bool trigger = false;
        bool dynamic = false;  // belongs to a non-kinematic body
        bool collides = true;  // false for a body object with no solid collider
        int layer = 0;
    };
    ObjectInfo Describe(const btCollisionObject& object) const;
    // The collider that a contact or hit on `object` (compound child `index`) is with.
    ColliderRecord* ColliderAt(const btCollisionObject& object, int index) const;
    bool Interacts(const ObjectInfo& a, const ObjectInfo& b) const;

    // ---- Building ----
    void Flush();
    void Resolve(ColliderRecord& c);
    bool AncestryMatches(const ColliderRecord& c) const;
    void Attach(ColliderRecord& c);
    void Detach(ColliderRecord& c, bool rebuildBody);
    void BuildShape(ColliderRecord& c);
    void BuildOwnObject(ColliderRecord& c);
    void RemoveOwnObject(ColliderRecord& c);
    void BuildBody(BodyRecord& b);
    void RebuildBodyShape(BodyRecord& b);
    btCollisionShape* BodyShape(BodyRecord& b);
    btVector3 LocalInertia(BodyRecord& b, float mass);
    void ApplySettings(BodyRecord& b);
    void ApplyMaterial(btCollisionObject& object, const Collider& collider);
    void AddBodyToWorld(BodyRecord& b);
    void RemoveBodyFromWorld(BodyRecord& b);
    void ReAddEverything();
    void BuildJoint(JointRecord& j);
    void TearDownJoint(JointRecord& j);
    void TearDownJointsOf(const BodyRecord& b);

    // ---- Stepping ----
    void SyncFromTransforms(float dt, bool stepping);
    void SyncStatic(ColliderRecord& c);
    void SyncBody(BodyRecord& b, float dt, bool stepping);
    void UpdateOffsets(BodyRecord& b);
    void MoveFollowers(BodyRecord& b);
    void DriveJoints(float dt);
    void WriteBack();
    std::vector<ContactCandidate> FindTouching();
    void Sweep(BodyRecord& b, std::vector<ContactCandidate>& out);
    void Deliver(const std::vector<ContactCandidate>& begins);
    void UpdateDamping(float dt);
    void HastenSleep(BodyRecord& b);

    World& world_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMasks_;  // bit b of [a]: layers a and b collide
    bool filterDirty_ = false;
    float dampingDt_ = 0.0f;

    // Bullet, in construction order (destroyed in reverse).
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<btEmptyShape> emptyShape_;  // the shape of bodies with no solid collider

    // Records in registration order (iteration order is part of what makes
    // runs repeat).
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::unordered_map<const SceneObject*, BodyRecord*> bodyOf_;  // lookup only
    bool resolveAll_ = false;
    std::uint32_t nextSerial_ = 1;
    // Shapes replaced during a flush, kept until the bodies using them are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;

    ContactTracker tracker_;
    const ContactInfo* current_ = nullptr;
};

}  // namespace pw
