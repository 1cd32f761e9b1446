/*
 * Keeps a Bullet world in step with the game's colliders, bodies and hinges. Components register
 * records, and most changes only mark them dirty; Flush later settles which body each collider
 * belongs to, then builds shapes, bodies and joints in that order. Step flushes, copies moved
 * Transforms in, drives springs, simulates, writes poses back and delivers the contacts that
 * began. Raycast flushes and syncs too, but does not advance time. The synced poses in the records
 * tell a move made by the game from one made by the simulation.
 */
#include "platform/physics/physics_scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <tuple>

#include "platform/core/time.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/physics/closest_hit.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/trigger_sweep.hpp"

namespace pw {
namespace {

// Solid pairs count as touching within this separation, metres (resting
// contacts hover around zero; this keeps them from flickering).
constexpr float kTouchSlop = 0.005f;
// Collision margins: Bullet's usual 4 cm, but never more than this fraction
// of a shape's smallest half-size, so thin discs and chunks keep their form.
constexpr float kMaxMargin = 0.04f;
constexpr float kMarginFraction = 0.2f;
constexpr float kMinimumSize = 1e-4f;  // metres; degenerate shapes are raised to it
// Continuous collision: sweep a body once it moves more than this fraction of
// its swept-sphere radius in a step.
constexpr float kCcdThresholdFraction = 0.5f;
// Rays longer than this are cut to it, metres.
constexpr float kMaxRayDistance = 1.0e4f;
// A hinge spring this close to its target and this still leaves the bodies alone
// (so they can fall asleep), radians and rad/s.
constexpr float kSpringRestAngle = 1e-4f;
constexpr float kSpringRestSpeed = 1e-4f;

// Every collision object joins all broad-phase groups: PairFilter decides.
constexpr int kAllGroups = -1;

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

Pose ReadPose(const SceneObject& object) {
    return {object.transform().position(), object.transform().rotation()};
}

// The pose of a collider's shape relative to the body's object, composed from
// the local transforms in between, so it changes only when one of them does.
btTransform ShapeOffset(const ColliderRecord& c, const SceneObject& bodyObject) {
    // Starts from the unscaled centre, because the scales are applied on the way up. With a child
    // at local (0, 1, 0), scale 2 and centre (0, 0.5, 0), the loop gives (0, 1, 0) + (0, 1, 0) =
    // (0, 2, 0), which the body object's lossy scale then multiplies. The loop stops before the
    // body's object, whose own position and rotation belong to the body's pose.
    const ColliderGeometry local = c.component->geometry();
    Vector3 point = local.center;  // in the current object's local units
    Quaternion turn = Quaternion::identity();
    for (const SceneObject* o = c.object; o != &bodyObject && o != nullptr; o = o->parentObject()) {
        const Transform& t = o->transform();
        point = t.localPosition() + t.localRotation() * Vector3::Scale(t.localScale(), point);
        turn = (t.localRotation() * turn).normalized();
    }
    // The body itself carries no scale: its object's scale goes into lengths.
    const Vector3 offset = Vector3::Scale(bodyObject.transform().lossyScale(), point);
    // BodyShape compares the offset with the identity exactly to decide whether it can do without
    // a compound, so the plain case returns Bullet's own identity and skips the conversion.
    if (offset == Vector3{} && turn == Quaternion::identity()) return btTransform::getIdentity();
    return ToBt(offset, turn);
}

// Radius of the largest sphere inside a (scaled) shape: the swept sphere of
// continuous collision detection.
float InscribedRadius(const ColliderGeometry& g) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            // The thinnest extent decides: a box of 2 × 1 × 0.1 gives 0.05.
            return 0.5f * std::min({g.size.x, g.size.y, g.size.z});
        case ColliderGeometry::Kind::Sphere:
        case ColliderGeometry::Kind::Capsule:
            return g.radius;
        case ColliderGeometry::Kind::Cylinder:
            return std::min(g.radius, 0.5f * g.height);
    }
    return g.radius;
}

float Margin(float smallestHalfSize) {
    // A half-size of 0.5 would allow 0.1 and is capped at 0.04; a disc with a half-thickness of
    // 0.05 gets 0.01.
    return std::min(kMaxMargin, kMarginFraction * smallestHalfSize);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    using Kind = ColliderGeometry::Kind;
    switch (g.kind) {
        case Kind::Box: {
            // Bullet takes half extents while the geometry holds full ones. The floor keeps a zero
            // or flattened dimension from producing a shape without volume.
            const btVector3 half(std::max(g.size.x * 0.5f, kMinimumSize),
                                 std::max(g.size.y * 0.5f, kMinimumSize),
                                 std::max(g.size.z * 0.5f, kMinimumSize));
            auto box = std::make_unique<btBoxShape>(half);
            box->setMargin(Margin(half[half.minAxis()]));
            return box;
        }
        case Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinimumSize));
        case Kind::Capsule: {
            const float r = std::max(g.radius, kMinimumSize);
            // Bullet's capsule height is the straight part only, without the caps. Radius 0.5 and
            // height 2 give 1; a height below twice the radius gives 0, which leaves a sphere.
            const float straight = std::max(0.0f, g.height - 2.0f * r);
            switch (g.axis) {
                case Axis::X:
                    return std::make_unique<btCapsuleShapeX>(r, straight);
                case Axis::Y:
                    return std::make_unique<btCapsuleShape>(r, straight);
                case Axis::Z:
                    return std::make_unique<btCapsuleShapeZ>(r, straight);
            }
            break;
        }
        case Kind::Cylinder: {
            // The half-length goes into the component of the extents that matches the axis, and
            // the radius into the other two.
            const float r = std::max(g.radius, kMinimumSize);
            const float h = std::max(g.height * 0.5f, kMinimumSize);
            std::unique_ptr<btCylinderShape> cylinder;
            switch (g.axis) {
                case Axis::X:
                    cylinder = std::make_unique<btCylinderShapeX>(btVector3(h, r, r));
                    break;
                case Axis::Y:
                    cylinder = std::make_unique<btCylinderShape>(btVector3(r, h, r));
                    break;
                case Axis::Z:
                    cylinder = std::make_unique<btCylinderShapeZ>(btVector3(r, r, h));
                    break;
            }
            cylinder->setMargin(Margin(std::min(r, h)));
            return cylinder;
        }
    }
    // Reached only when the kind or the axis holds none of the listed values; callers therefore
    // always get a shape.
    return std::make_unique<btSphereShape>(kMinimumSize);
}

// Bullet's damping d multiplies speeds by (1 − d)^dt; ours by (1 − drag·dt).
float Damping(float drag, float dt) {
    // Solving (1 − d)^dt = 1 − drag·dt for d gives the formula below. With drag 1 and dt 0.02 a
    // step keeps 0.98 of the speed, and d = 1 − 0.98^50, about 0.636. When drag·dt reaches 1
    // nothing is left of the speed, so d is 1. A negative drag counts as 0. The result depends on
    // dt, which is why UpdateDamping repeats this when the step length changes.
    const float perStep = std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt);
    if (perStep <= 0.0f) return 1.0f;
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

template <class T>
void InsertBySerial(std::vector<T*>& v, T* record) {
    // Keeps a body's lists in registration order whatever order its colliders are attached in. The
    // first solid supplies the body's material, and the position in the list is the child index in
    // the compound.
    auto at = std::lower_bound(v.begin(), v.end(), record,
                               [](const T* l, const T* r) { return l->serial < r->serial; });
    v.insert(at, record);
}

}  // namespace

// ---- Construction ------------------------------------------------------------

PhysicsScene::PhysicsScene(World& world) : world_(world) {
    // Every layer starts out colliding with every other one.
    layerMasks_.fill(0xffffffffu);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    // The dispatcher, broad phase, solver and filter are handed over as raw pointers. The scene
    // owns them, and they must outlive the dynamics world that uses them.
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<PairFilter>(*this);
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), configuration_.get());
    // Sleeping and static objects keep their boxes; whatever we move by hand
    // gets its box updated there and then.
    dynamics_->setForceUpdateAllAabbs(false);
    dynamics_->setGravity(ToBt(gravity_));
    // A body without solid colliders still needs some shape in Bullet; all such bodies share this
    // one.
    emptyShape_ = std::make_unique<btEmptyShape>();
}

PhysicsScene::~PhysicsScene() {
    // Joints go first because their constraints refer to the bodies, and collision objects and
    // bodies leave the world before their shapes are freed. Clearing each component's record
    // pointer keeps a component that outlives the scene from using a record that is gone.
    for (auto& j : joints_) {
        TearDownJoint(*j);
        j->component->record_ = nullptr;
    }
    for (auto& c : colliders_) {
        RemoveOwnObject(*c);
        c->component->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->body) RemoveBodyFromWorld(*b);
        b->body.reset();
        b->compound.reset();
        b->component->record_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
}

// ---- Registration --------------------------------------------------------------

ColliderRecord* PhysicsScene::AddCollider(Collider& collider) {
    auto record = std::make_unique<ColliderRecord>();
    record->component = &collider;
    record->object = &collider.gameObject();
    // Colliders and bodies draw from the same counter. Nothing is built here: a new record is
    // unresolved and has a dirty shape, so the next Flush attaches it.
    record->serial = nextSerial_++;
    colliders_.push_back(std::move(record));
    return colliders_.back().get();
}

void PhysicsScene::RemoveCollider(ColliderRecord* record) {
    if (!record) return;
    // The detach makes the body rebuild its shape without this collider, so nothing points at the
    // collision shape when the record is erased and takes it along.
    Detach(*record, true);
    std::erase_if(colliders_, [&](const auto& c) { return c.get() == record; });
}

void PhysicsScene::ColliderShapeChanged(ColliderRecord& record) {
    record.shapeDirty = true;
}

void PhysicsScene::ColliderKindChanged(ColliderRecord& record) {
    // Leaves the simulation now and comes back as the new kind at the next flush.
    Detach(record, true);
    // Needed even when the collider stays on the same body: Resolve leaves a resolved collider
    // with an unchanged body alone, and would not attach it again under its new kind.
    record.resolved = false;
}

void PhysicsScene::ColliderMaterialChanged(ColliderRecord& record) {
    if (record.own) ApplyMaterial(*record.own, *record.component);
    // A Bullet body has one material, taken from its first solid, so a change on a later solid has
    // no effect on it.
    if (record.body && record.body->body && !record.body->solids.empty() &&
        record.body->solids.front() == &record) {
        ApplyMaterial(*record.body->body, *record.component);
    }
}

BodyRecord* PhysicsScene::AddBody(Rigidbody& body) {
    auto record = std::make_unique<BodyRecord>();
    record->component = &body;
    record->object = &body.gameObject();
    record->serial = nextSerial_++;
    // The emplace keeps an existing entry: with two bodies on one object, the first stays the one
    // that colliders resolve to.
    bodyOf_.emplace(record->object, record.get());
    bodies_.push_back(std::move(record));
    // Colliders on this object or below it may now belong to the new body, although their parent
    // chains have not changed.
    resolveAll_ = true;
    return bodies_.back().get();
}

void PhysicsScene::RemoveBody(BodyRecord* record) {
    if (!record) return;
    BodyRecord& b = *record;
    // The hinges hold references to this Bullet body and must go before it does. Their records
    // stay dirty, and BuildJoint tries them again at each flush.
    TearDownJointsOf(b);
    // Its colliders leave with it and settle anew at the next flush (static,
    // or on a body further up).
    for (auto* list : {&b.solids, &b.triggers}) {
        for (ColliderRecord* c : *list) {
            RemoveOwnObject(*c);
            c->body = nullptr;
            c->resolved = false;
        }
        list->clear();
    }
    if (b.body) RemoveBodyFromWorld(b);
    b.body.reset();
    b.compound.reset();
    // If another body sits on the same object, it takes over the map entry, so the colliders below
    // resolve to it instead of to a body further up.
    if (auto it = bodyOf_.find(b.object); it != bodyOf_.end() && it->second == &b) {
        bodyOf_.erase(it);
        for (auto& other : bodies_) {
            if (other.get() != &b && other->object == b.object) {
                bodyOf_.emplace(b.object, other.get());
                break;
            }
        }
    }
    std::erase_if(bodies_, [&](const auto& r) { return r.get() == record; });
    resolveAll_ = true;
}

void PhysicsScene::BodySettingsChanged(BodyRecord& record) {
    // Without a Bullet body there is nothing to update; BuildBody reads the component's settings
    // when it makes one.
    if (!record.body) return;
    ApplySettings(record);
    if (!record.kinematic) record.body->activate(true);
}

void PhysicsScene::SetKinematic(BodyRecord& b, bool kinematic) {
    // Before the body is built the switch needs no work, since BuildBody asks the component for
    // the current value.
    if (!b.body || b.kinematic == kinematic) return;
    // The broad phase filters pairs by kind, so the body and its triggers go
    // out and come back in.
    RemoveBodyFromWorld(b);
    for (ColliderRecord* t : b.triggers) {
        if (t->own) dynamics_->removeCollisionObject(t->own.get());
    }
    b.kinematic = kinematic;
    // The body restarts at rest from the Transform's pose. Setting the interpolation pose and
    // preStep to the same value keeps the next step from reading the old distance as a velocity.
    const Pose pose = ReadPose(*b.object);
    const btTransform t = ToBt(pose.position, pose.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.syncedPosition = pose.position;
    b.syncedRotation = pose.rotation;
    b.preStep = t;
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.stillSeconds = 0.0f;
    // Mass, flags and gravity depend on the new kind, and must be in place before the body is
    // added and its pairs are filtered again.
    ApplySettings(b);
    AddBodyToWorld(b);
    b.body->activate(true);
    for (ColliderRecord* tr : b.triggers) {
        if (tr->own) dynamics_->addCollisionObject(tr->own.get(), kAllGroups, kAllGroups);
    }
    MoveFollowers(b);
}

void PhysicsScene::Teleport(BodyRecord& b, const btTransform& pose) {
    if (!b.body) return;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->updateInertiaTensor();
    Transform& tf = b.object->transform();
    tf.SetPosition(FromBt(pose.getOrigin()));
    tf.SetRotation(FromBt(pose.getRotation()));
    // The pose is read back from the Transform instead of being copied from the argument, because
    // converting through a parent can round it. SyncBody compares exactly and would take the
    // difference for a move by the game.
    b.syncedPosition = tf.position();
    b.syncedRotation = tf.rotation();
    if (!b.kinematic) b.body->activate(true);
    if (b.body->getBroadphaseHandle()) dynamics_->updateSingleAabb(b.body.get());
    MoveFollowers(b);
}

JointRecord* PhysicsScene::AddJoint(HingeJoint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->component = &joint;
    joints_.push_back(std::move(record));
    return joints_.back().get();
}

void PhysicsScene::RemoveJoint(JointRecord* record) {
    if (!record) return;
    TearDownJoint(*record);
    std::erase_if(joints_, [&](const auto& j) { return j.get() == record; });
}

void PhysicsScene::JointChanged(JointRecord& record) {
    // This only removes the constraint and marks the record dirty. The next Flush makes it again,
    // with the poses of that moment as angle 0.
    TearDownJoint(record);
}

// ---- Settings ----------------------------------------------------------------------

void PhysicsScene::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    dynamics_->setGravity(ToBt(gravity));
    // Bullet updates only awake bodies: sleeping ones get it too, and wake.
    for (auto& b : bodies_) {
        // Skips bodies without world gravity; those not built yet get the stored value in
        // ApplySettings.
        if (!b->body || b->kinematic || !b->component->useGravity()) continue;
        b->body->setGravity(ToBt(gravity));
        b->body->activate(true);
    }
}

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("layer collision setting for layers " + std::to_string(a) + " and " +
                   std::to_string(b) + ": layers are 0 to 31");
        return;
    }
    // The masks are kept symmetric: for layers 3 and 5, bit 5 of mask 3 and bit 3 of mask 5 change
    // together, so LayersCollide may read either one.
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (ignore) {
        layerMasks_[a] &= ~bitB;
        layerMasks_[b] &= ~bitA;
    } else {
        layerMasks_[a] |= bitB;
        layerMasks_[b] |= bitA;
    }
    // Pairs that already overlap were filtered under the old masks, so the next Flush adds
    // everything to the world again.
    filterDirty_ = true;
}

bool PhysicsScene::LayersCollide(int a, int b) const {
    // An out-of-range layer collides with everything, and the check also keeps the array index and
    // the shift within bounds.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (layerMasks_[a] >> b) & 1u;
}

std::size_t PhysicsScene::simulatedObjectCount() const {
    return static_cast<std::size_t>(dynamics_->getNumCollisionObjects());
}

// ---- Describing Bullet objects ----------------------------------------------------

PhysicsScene::ObjectInfo PhysicsScene::Describe(const btCollisionObject& object) const {
    ObjectInfo info;
    // The user index tells which record type the user pointer holds, so it must be checked before
    // the cast. A body stands for all its solids, while a collider object is a static collider or
    // a trigger. Objects with another index take no part in contacts.
    switch (object.getUserIndex()) {
        case kBodyObject: {
            auto* b = static_cast<BodyRecord*>(object.getUserPointer());
            info.body = b;
            info.dynamic = !b->kinematic;
            info.collides = b->hasSolids();
            info.layer = b->layer;
            break;
        }
        case kColliderObject: {
            auto* c = static_cast<ColliderRecord*>(object.getUserPointer());
            info.collider = c;
            info.body = c->body;
            info.isStatic = c->body == nullptr;
            info.trigger = c->trigger;
            info.dynamic = c->body != nullptr && !c->body->kinematic;
            info.layer = c->layer;
            break;
        }
        default:
            info.collides = false;
            break;
    }
    return info;
}

ColliderRecord* PhysicsScene::ColliderAt(const btCollisionObject& object, int index) const {
    switch (object.getUserIndex()) {
        case kColliderObject:
            return static_cast<ColliderRecord*>(object.getUserPointer());
        case kBodyObject: {
            auto* b = static_cast<BodyRecord*>(object.getUserPointer());
            if (b->solids.empty()) return nullptr;
            // The index is a child number only while the body really uses its compound. BodyShape
            // adds the children in the order of the solids, so the numbers match. With a single
            // bare shape, or an index of −1, the first solid is the answer.
            const bool compound =
                b->compound && b->body && b->body->getCollisionShape() == b->compound.get();
            if (compound && index >= 0 && index < static_cast<int>(b->solids.size())) {
                return b->solids[static_cast<std::size_t>(index)];
            }
            return b->solids.front();
        }
        default:
            return nullptr;
    }
}

bool PhysicsScene::Interacts(const ObjectInfo& a, const ObjectInfo& b) const {
    // Used by the broad phase, the contact scan and the sweeps, so all three agree. A body's
    // trigger never meets that body's own solids. A kinematic body meets a static trigger but not
    // a static solid, and two kinematic solids ignore each other, since neither can be pushed.
    if (!a.collides || !b.collides) return false;
    if (a.body != nullptr && a.body == b.body) return false;
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (a.isStatic && b.isStatic) return false;
    // Two solids interact only when one of them can be pushed.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return true;
}

bool PhysicsScene::MayTouch(const btCollisionObject& a, const btCollisionObject& b) const {
    return Interacts(Describe(a), Describe(b));
}

// ---- Building ----------------------------------------------------------------------

void PhysicsScene::Flush() {
    // Re-parenting sends no notice, so each flush compares the stored parent chain with the
    // present one.
    for (auto& c : colliders_) {
        if (c->resolved && !AncestryMatches(*c)) c->resolved = false;
    }
    // The flag is taken and cleared before the loop, so a request made while resolving is kept for
    // the next flush.
    const bool all = std::exchange(resolveAll_, false);
    for (auto& c : colliders_) {
        if (all || !c->resolved) Resolve(*c);
    }
    for (auto& c : colliders_) {
        // Objects of their own switch to the new shape at once. A solid on a body only marks the
        // body, so several changed colliders cost one rebuild in the loop below.
        if (!c->shapeDirty) continue;
        BuildShape(*c);
        if (c->own) {
            c->own->setCollisionShape(c->shape.get());
            broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(
                c->own->getBroadphaseHandle(), dispatcher_.get());
            // Its centre may have moved: place it anew.
            if (c->body) {
                c->offset = ShapeOffset(*c, *c->body->object);
                MoveFollowers(*c->body);
            } else {
                // NaN equals nothing, itself included, so SyncStatic sees a moved object and
                // places it even though its Transform stands still.
                c->syncedPosition = Vector3{std::nanf(""), 0, 0};
                SyncStatic(*c);
            }
            dynamics_->updateSingleAabb(c->own.get());
        } else if (c->body) {
            c->body->shapeDirty = true;
        }
    }
    // Bodies follow the colliders because they are assembled from the finished shapes, and joints
    // follow the bodies because a hinge needs both ends built.
    for (auto& b : bodies_) {
        if (!b->body) {
            BuildBody(*b);
        } else if (b->shapeDirty) {
            RebuildBodyShape(*b);
        }
    }
    for (auto& j : joints_) {
        if (j->dirty) BuildJoint(*j);
    }
    // Old shapes can be freed only now: until the loops above have run, a Bullet object may still
    // point at one.
    retiredShapes_.clear();
    if (std::exchange(filterDirty_, false)) ReAddEverything();
}

bool PhysicsScene::AncestryMatches(const ColliderRecord& c) const {
    std::size_t i = 0;
    for (const SceneObject* o = c.object; o != nullptr; o = o->parentObject(), ++i) {
        // Any replaced or added ancestor ends the walk here; a chain that has become shorter is
        // caught by the length check at the end.
        if (i >= c.ancestry.size() || c.ancestry[i] != o) return false;
    }
    return i == c.ancestry.size();
}

void PhysicsScene::Resolve(ColliderRecord& c) {
    BodyRecord* target = nullptr;
    c.ancestry.clear();
    for (const SceneObject* o = c.object; o != nullptr; o = o->parentObject()) {
        c.ancestry.push_back(o);
        // The first body met on the way up wins, which is the nearest one. The walk still goes on
        // to the root, because the whole chain is recorded for AncestryMatches.
        if (target == nullptr) {
            if (auto it = bodyOf_.find(o); it != bodyOf_.end()) target = it->second;
        }
    }
    // A new chain that leads to the same body needs no rebuild; changed local transforms in
    // between are picked up by UpdateOffsets.
    const bool settled = c.resolved && target == c.body;
    c.resolved = true;
    if (settled) return;
    Detach(c, true);
    c.body = target;
    Attach(c);
}

void PhysicsScene::Attach(ColliderRecord& c) {
    // The kind and layer are copied here, so the record describes what was attached even if the
    // component changes later. The shape must exist before BuildOwnObject hands it to Bullet. A
    // solid only joins the list and marks the body, which Flush builds or rebuilds afterwards.
    c.trigger = c.component->isTrigger();
    c.layer = c.object->layer();
    if (c.shapeDirty || !c.shape) BuildShape(c);
    if (c.body == nullptr) {
        BuildOwnObject(c);
    } else if (c.trigger) {
        InsertBySerial(c.body->triggers, &c);
        BuildOwnObject(c);
    } else {
        InsertBySerial(c.body->solids, &c);
        c.body->shapeDirty = true;
    }
}

void PhysicsScene::Detach(ColliderRecord& c, bool rebuildBody) {
    RemoveOwnObject(c);
    if (c.body == nullptr) return;
    BodyRecord& b = *c.body;
    c.body = nullptr;
    // The list that holds the collider tells how it was attached. A trigger is no part of the
    // body's shape, so nothing needs rebuilding after it leaves.
    if (std::find(b.triggers.begin(), b.triggers.end(), &c) != b.triggers.end()) {
        EraseValue(b.triggers, &c);
        return;
    }
    EraseValue(b.solids, &c);
    b.shapeDirty = true;
    // The body's shape may hold this collider's shape: rebuild it before that goes.
    if (rebuildBody && b.body) RebuildBodyShape(b);
}

void PhysicsScene::BuildShape(ColliderRecord& c) {
    const Vector3 scale = c.object->transform().lossyScale();
    c.scaled = c.component->geometry().Scaled(scale);
    c.builtScale = scale;
    // The old shape is set aside and not freed, because a collision object or a compound may point
    // at it until the caller has put the new one in place.
    if (c.shape) retiredShapes_.push_back(std::move(c.shape));
    c.shape = MakeShape(c.scaled);
    c.shapeDirty = false;
}

void PhysicsScene::ApplyMaterial(btCollisionObject& object, const Collider& collider) {
    object.setFriction(std::max(0.0f, collider.friction()));
    object.setRestitution(std::clamp(collider.bounciness(), 0.0f, 1.0f));
    // Bullet resists the turning of anything touching a body with rolling
    // friction; on boxes that only makes stacks wobble and keeps them awake.
    const bool round = collider.geometry().kind != ColliderGeometry::Kind::Box;
    object.setRollingFriction(round ? std::max(0.0f, collider.rollingFriction()) : 0.0f);
}

void PhysicsScene::BuildOwnObject(ColliderRecord& c) {
    // Any previous object leaves the world first. Shape, pose and flags are all set before the new
    // object is added, since Bullet computes its box and looks for pairs at that moment.
    RemoveOwnObject(c);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setUserIndex(kColliderObject);
    object->setUserPointer(&c);
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body == nullptr) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        const Pose pose = ReadPose(*c.object);
        c.syncedPosition = pose.position;
        c.syncedRotation = pose.rotation;
        // Bullet shapes are centred on their object's origin, so the centre goes into the pose: an
        // unrotated object at (5, 0, 0) with centre (0, 1, 0) is placed at (5, 1, 0).
        object->setWorldTransform(
            ToBt(pose.position + pose.rotation * c.scaled.center, pose.rotation));
        // Static objects never wake anything by themselves.
        object->setActivationState(ISLAND_SLEEPING);
    } else {
        // A trigger riding on a body: kept awake so that it notices what
        // comes into it even while its body rests.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.offset = ShapeOffset(c, *c.body->object);
        btTransform bodyPose;
        // Flush attaches colliders before it builds new bodies, so on the first pass the Transform
        // has to stand in for the body's pose.
        if (c.body->body) {
            bodyPose = c.body->body->getWorldTransform();
        } else {
            const Pose pose = ReadPose(*c.body->object);
            bodyPose = ToBt(pose.position, pose.rotation);
        }
        object->setWorldTransform(bodyPose * c.offset);
        object->forceActivationState(DISABLE_DEACTIVATION);
    }
    object->setCollisionFlags(flags);
    ApplyMaterial(*object, *c.component);
    dynamics_->addCollisionObject(object.get(), kAllGroups, kAllGroups);
    c.own = std::move(object);
}

void PhysicsScene::RemoveOwnObject(ColliderRecord& c) {
    if (!c.own) return;
    dynamics_->removeCollisionObject(c.own.get());
    c.own.reset();
}

btCollisionShape* PhysicsScene::BodyShape(BodyRecord& b) {
    // The caller keeps the previous compound alive until the body lets go of it.
    b.compound.reset();
    if (b.solids.empty()) return emptyShape_.get();
    // Brings every offset up to date first, since the sweeps use them as well as the compound
    // does. One solid at the identity is used directly, which saves a compound; any other
    // arrangement needs one to hold the offsets.
    for (ColliderRecord* c : b.solids)
        c->offset = ShapeOffset(*c, *b.object);
    if (b.solids.size() == 1 && b.solids.front()->offset == btTransform::getIdentity()) {
        return b.solids.front()->shape.get();
    }
    b.compound = std::make_unique<btCompoundShape>();
    for (ColliderRecord* c : b.solids)
        b.compound->addChildShape(c->offset, c->shape.get());
    return b.compound.get();
}

btVector3 PhysicsScene::LocalInertia(BodyRecord& b, float mass) {
    btVector3 inertia(0, 0, 0);
    // Reads the shape the body has now, so a new shape must be set on the body before
    // ApplySettings calls this.
    if (b.hasSolids() && b.body) {
        b.body->getCollisionShape()->calculateLocalInertia(mass, inertia);
    } else if (!b.triggers.empty() && b.triggers.front()->shape) {
        // A body felt only through triggers still turns like its shape.
        b.triggers.front()->shape->calculateLocalInertia(mass, inertia);
    } else {
        // No shape at all: a ball of 0.5 m radius.
        const float i = 0.4f * mass * 0.25f;
        inertia.setValue(i, i, i);
    }
    return inertia;
}

void PhysicsScene::BuildBody(BodyRecord& b) {
    const Rigidbody& rb = *b.component;
    // The kind and layer are copied into the record before the body is added, because the pair
    // filter reads them from there through Describe.
    b.kinematic = rb.isKinematic();
    b.layer = b.object->layer();
    btCollisionShape* shape = BodyShape(b);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, shape);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyObject);
    b.body->setUserPointer(&b);
    const Pose pose = ReadPose(*b.object);
    const btTransform t = ToBt(pose.position, pose.rotation);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.syncedPosition = pose.position;
    b.syncedRotation = pose.rotation;
    b.preStep = t;
    b.stillSeconds = 0.0f;
    b.shapeDirty = false;
    ApplySettings(b);
    AddBodyToWorld(b);
    if (!b.kinematic) {
        // Multiplying by the factors removes the parts of the starting velocity that lie along
        // frozen axes. It has to follow ApplySettings, which sets those factors.
        b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
        b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
    }
    // What the game added before the body existed.
    auto pending = std::move(b.component->pending_);
    b.component->pending_.clear();
    for (const auto& push : pending)
        b.component->Apply(push);
    MoveFollowers(b);
}

void PhysicsScene::RebuildBodyShape(BodyRecord& b) {
    // BodyShape resets b.compound, but the Bullet body still points at the old one. Holding it in
    // this local keeps it alive until the end of the function.
    std::unique_ptr<btCompoundShape> previous = std::move(b.compound);
    btCollisionShape* shape = BodyShape(b);
    b.shapeDirty = false;
    if (!b.body) return;
    b.body->setCollisionShape(shape);
    // Inertia, swept radius and material are derived from the solids, so they are computed again
    // for the new shape.
    ApplySettings(b);
    if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle()) {
        // Pair algorithms were made for the old shape.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
        dynamics_->updateSingleAabb(b.body.get());
    }
    // `previous` goes here, after the body stopped using it.
}

void PhysicsScene::ApplySettings(BodyRecord& b) {
    // Can run any number of times on the same body, as it sets every value anew from the
    // component. It goes by the record's kinematic flag, not the component's, because only
    // BuildBody and SetKinematic may change the kind.
    const Rigidbody& rb = *b.component;
    btRigidBody& body = *b.body;
    const int kinds = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Mass 0 marks a body static; a kinematic one is not.
        body.setCollisionFlags((body.getCollisionFlags() & ~kinds) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~kinds);
        body.setMassProps(rb.mass(), LocalInertia(b, rb.mass()));
    }
    body.updateInertiaTensor();

    // Comes after the mass: Bullet stores gravity as a force, the acceleration times the mass the
    // body has at the time of the call.
    if (!b.kinematic && rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }

    // Until the first step has set dampingDt_, the fixed time step stands in; UpdateDamping
    // corrects the values if the real step differs.
    const float dt = dampingDt_ > 0.0f ? dampingDt_ : Time::kFixedDeltaTime;
    body.setDamping(Damping(rb.drag(), dt), Damping(rb.angularDrag(), dt));

    const unsigned frozen = rb.constraints();
    // A factor of 0 takes away all motion along or about that axis, 1 leaves it free. The factors
    // refer to world axes.
    auto free = [&](unsigned bit) { return (frozen & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(Rigidbody::kFreezePositionX),
                                   free(Rigidbody::kFreezePositionY),
                                   free(Rigidbody::kFreezePositionZ)));
    body.setAngularFactor(btVector3(free(Rigidbody::kFreezeRotationX),
                                    free(Rigidbody::kFreezeRotationY),
                                    free(Rigidbody::kFreezeRotationZ)));

    // The smallest inscribed sphere of all solids is used, so the thinnest part sets the limit. A
    // radius of 0.1 gives a threshold of 0.05 per step, which is 2.5 m/s at 50 steps a second.
    // Both values stay 0 for bodies without continuous detection, and a threshold of 0 turns
    // Bullet's sweep off.
    float swept = 0.0f;
    if (rb.collisionDetection() == CollisionDetection::Continuous && b.hasSolids()) {
        swept = InscribedRadius(b.solids.front()->scaled);
        for (const ColliderRecord* c : b.solids)
            swept = std::min(swept, InscribedRadius(c->scaled));
    }
    body.setCcdSweptSphereRadius(swept);
    body.setCcdMotionThreshold(swept * kCcdThresholdFraction);

    body.setSleepingThresholds(rb.sleepLinearSpeed(), rb.sleepAngularSpeed());
    if (b.hasSolids()) ApplyMaterial(body, *b.solids.front()->component);
}

void PhysicsScene::AddBodyToWorld(BodyRecord& b) {
    dynamics_->addRigidBody(b.body.get(), kAllGroups, kAllGroups);
    // Adding a body hands it the world's gravity unless it opted out.
    if (b.body->getFlags() & BT_DISABLE_WORLD_GRAVITY) b.body->setGravity(btVector3(0, 0, 0));
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& b) {
    dynamics_->removeRigidBody(b.body.get());
}

void PhysicsScene::ReAddEverything() {
    // Pairs are filtered when they first meet: after a change of layer
    // settings everything meets again.
    for (auto& b : bodies_) {
        if (!b->body) continue;
        RemoveBodyFromWorld(*b);
        AddBodyToWorld(*b);
    }
    for (auto& c : colliders_) {
        if (!c->own) continue;
        dynamics_->removeCollisionObject(c->own.get());
        dynamics_->addCollisionObject(c->own.get(), kAllGroups, kAllGroups);
    }
}

void PhysicsScene::BuildJoint(JointRecord& j) {
    // Also marks the record dirty, so each early return below that waits for a body leaves the
    // joint to be tried again at the next flush.
    TearDownJoint(j);
    HingeJoint& h = *j.component;
    auto own = h.gameObject().GetComponent<Rigidbody>();
    BodyRecord* a = own ? own->Record() : nullptr;
    if (a == nullptr || !a->body) return;  // waits for its body
    BodyRecord* connected = nullptr;
    // An empty handle (never set, or its body destroyed) means the world.
    if (Rigidbody* other = h.connectedBody_.get()) {
        connected = other->Record();
        if (connected == nullptr || !connected->body) return;  // waits for it
        if (connected == a) {
            Log::Error("hinge joint on '" + h.gameObject().name() +
                       "' is connected to its own body");
            // Clearing the mark keeps the error from being logged at every flush; the joint is
            // tried again once something marks it dirty.
            j.dirty = false;
            return;
        }
    }
    btVector3 axis = ToBt(h.axis());
    // A zero axis cannot be normalised, so the local x axis takes its place.
    if (axis.length2() < 1e-12f) axis.setValue(1, 0, 0);
    axis.normalize();
    btVector3 across, third;
    btPlaneSpace1(axis, across, third);
    // The hinge turns about the frame's z axis.
    const btMatrix3x3 basis(across.x(), third.x(), axis.x(), across.y(), third.y(), axis.y(),
                            across.z(), third.z(), axis.z());
    // The body carries no scale of its own, so the object's scale goes into the pivot: anchor (1,
    // 0, 0) at scale 2 becomes (2, 0, 0).
    const btVector3 pivot =
        ToBt(Vector3::Scale(h.anchor(), h.gameObject().transform().lossyScale()));
    const btTransform frameA(basis, pivot);
    // The other side's frame is where A's is now, so the angle starts at 0.
    // (Bullet's one-body hinge keeps A's axes for the world side instead,
    // measuring the angle from the world's axes.)
    btRigidBody& other = connected ? *connected->body : btTypedConstraint::getFixedBody();
    // Chosen so that both frames coincide in the world now. With this body at (2, 0, 0), the other
    // at the origin, neither rotated, and the pivot at (1, 0, 0), the other side's pivot becomes
    // (3, 0, 0).
    const btTransform frameB =
        other.getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
    j.hinge = std::make_unique<btHingeConstraint>(*a->body, other, frameA, frameB);
    // The second argument switches off collisions between the two linked bodies.
    dynamics_->addConstraint(j.hinge.get(), true);
    j.body = a;
    j.connected = connected;
    j.dirty = false;
}

void PhysicsScene::TearDownJoint(JointRecord& j) {
    if (j.hinge) dynamics_->removeConstraint(j.hinge.get());
    j.hinge.reset();
    j.body = nullptr;
    j.connected = nullptr;
    // Leaves the joint to be made again at the next flush; RemoveJoint erases the record straight
    // after, so there it has no effect.
    j.dirty = true;
}

void PhysicsScene::TearDownJointsOf(const BodyRecord& b) {
    for (auto& j : joints_) {
        if (j->body == &b || j->connected == &b) TearDownJoint(*j);
    }
}

// ---- Stepping ------------------------------------------------------------------------

void PhysicsScene::UpdateDamping(float dt) {
    // Raising to a power for every body is only worth doing when the step length has changed.
    if (dt == dampingDt_) return;
    dampingDt_ = dt;
    for (auto& b : bodies_) {
        if (!b->body) continue;
        const Rigidbody& rb = *b->component;
        b->body->setDamping(Damping(rb.drag(), dt), Damping(rb.angularDrag(), dt));
    }
}

void PhysicsScene::Step(float dt) {
    // Written as a negation so that NaN is turned away as well as zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    Flush();
    UpdateDamping(dt);
    // Must run before preStep is taken below: SyncBody gets a kinematic body's velocity from the
    // preStep of the last step and the pose of now.
    SyncFromTransforms(dt, true);
    DriveJoints(dt);
    for (auto& b : bodies_) {
        if (!b->body) continue;
        // Pose and velocities are kept from before the solver acts. WriteBack uses them to see
        // what moved, Sweep as the start of the path, and Deliver for the approach speed, which
        // the solver has already changed by then.
        b->preStep = b->body->getWorldTransform();
        b->preLinear = b->body->getLinearVelocity();
        b->preAngular = b->body->getAngularVelocity();
        if (!b->kinematic) HastenSleep(*b);
    }
    // Exactly one internal step of dt: repeatable, and no interpolation.
    dynamics_->stepSimulation(dt, 1, dt);
    WriteBack();
    // Delivery comes last, when Transforms hold the new poses, so handlers see the result of the
    // step.
    Deliver(tracker_.Update(FindTouching()));
}

void PhysicsScene::HastenSleep(BodyRecord& b) {
    // Bullet counts how long a body has been slower than its thresholds and
    // lets it sleep past one delay for all bodies (gDeactivationTime). A body
    // with a shorter delay of its own is moved on to that point once it has
    // rested for its delay, so the step's own check sends it to sleep.
    btRigidBody& body = *b.body;
    const float delay = b.component->sleepDelay();
    if (delay >= gDeactivationTime || body.getActivationState() != ACTIVE_TAG) return;
    // With Bullet's usual 2 s and a delay of 0.5 s, a body that has been slow for 0.5 s has its
    // timer set to 2 s.
    if (body.getDeactivationTime() >= delay) body.setDeactivationTime(gDeactivationTime);
}

void PhysicsScene::SyncFromTransforms(float dt, bool stepping) {
    for (auto& c : colliders_) {
        if (!c->own) continue;
        // Taking the object out and adding it again makes Bullet filter its pairs under the new
        // layer.
        if (c->object->layer() != c->layer) {
            c->layer = c->object->layer();
            dynamics_->removeCollisionObject(c->own.get());
            dynamics_->addCollisionObject(c->own.get(), kAllGroups, kAllGroups);
        }
        if (c->body == nullptr) SyncStatic(*c);
    }
    for (auto& b : bodies_)
        SyncBody(*b, dt, stepping);
}

void PhysicsScene::SyncStatic(ColliderRecord& c) {
    btCollisionObject& object = *c.own;
    if (c.object->transform().lossyScale() != c.builtScale) {
        BuildShape(c);
        object.setCollisionShape(c.shape.get());
        // Cached pair algorithms were made for the old shape and have to be made again.
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(object.getBroadphaseHandle(),
                                                                    dispatcher_.get());
        c.syncedPosition = Vector3{std::nanf(""), 0, 0};  // place it anew below
    }
    const Pose pose = ReadPose(*c.object);
    // An object that has not moved costs only this comparison, and its box in the broad phase
    // stays as it is.
    if (pose.position == c.syncedPosition && pose.rotation == c.syncedRotation) return;
    c.syncedPosition = pose.position;
    c.syncedRotation = pose.rotation;
    object.setWorldTransform(ToBt(pose.position + pose.rotation * c.scaled.center, pose.rotation));
    dynamics_->updateSingleAabb(&object);
}

void PhysicsScene::SyncBody(BodyRecord& b, float dt, bool stepping) {
    if (!b.body) return;
    btRigidBody& body = *b.body;
    if (b.object->layer() != b.layer) {
        b.layer = b.object->layer();
        // The pairs must be filtered again under the new layer, which is already in the record at
        // this point.
        RemoveBodyFromWorld(b);
        AddBodyToWorld(b);
    }
    const Pose pose = ReadPose(*b.object);
    if (pose.position != b.syncedPosition || pose.rotation != b.syncedRotation) {
        // The game moved the Transform: the body follows (a dynamic one keeps
        // its velocity).
        const btTransform t = ToBt(pose.position, pose.rotation);
        body.setWorldTransform(t);
        // A kinematic body's interpolation pose still holds where it was at
        // the last step: Bullet derives its velocity from the two.
        if (!b.kinematic) body.setInterpolationWorldTransform(t);
        body.updateInertiaTensor();
        b.syncedPosition = pose.position;
        b.syncedRotation = pose.rotation;
        if (!b.kinematic) body.activate(true);
        dynamics_->updateSingleAabb(&body);
    }
    if (stepping) {
        if (b.kinematic) {
            // Its velocity is how far its Transform moved it since the last
            // step (Bullet works it out the same way when the step starts);
            // moving wakes what it touches, keeping still lets it rest.
            const btTransform& now = body.getWorldTransform();
            btVector3 linear, angular;
            // A platform moved by 0.1 m with a step of 0.02 s gets 5 m/s, so the solver can carry
            // along what stands on it.
            btTransformUtil::calculateVelocity(b.preStep, now, dt, linear, angular);
            body.setLinearVelocity(linear);
            body.setAngularVelocity(angular);
            if (now == b.preStep) {
                b.stillSeconds += dt;
                if (body.getActivationState() != ISLAND_SLEEPING) {
                    body.forceActivationState(ISLAND_SLEEPING);
                }
            } else {
                b.stillSeconds = 0.0f;
                body.forceActivationState(ACTIVE_TAG);
                body.setDeactivationTime(0.0f);
            }
        } else {
            const float cap = b.component->maxAngularVelocity();
            const btVector3 w = body.getAngularVelocity();
            // Scales the vector and keeps its axis: a speed of 14 with a cap of 7 is halved.
            // WriteBack applies the cap again, because contacts and joints may spin the body up
            // during the step.
            if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
        }
    }
    // Offsets come first, as the followers are placed with them.
    UpdateOffsets(b);
    MoveFollowers(b);
}

void PhysicsScene::UpdateOffsets(BodyRecord& b) {
    bool rebuild = false;
    for (ColliderRecord* c : b.solids) {
        // A scale change needs a new shape, while a moved or turned child only needs a new offset.
        // Either way the body is rebuilt once after the loop, however many solids have changed.
        if (c->object->transform().lossyScale() != c->builtScale) {
            BuildShape(*c);
            rebuild = true;
            continue;
        }
        // On the body's own object the offset is the shape's centre, which
        // changes only with the shape (and that rebuilds the body anyway).
        if (c->object == b.object) continue;
        const btTransform offset = ShapeOffset(*c, *b.object);
        if (offset == c->offset) continue;
        c->offset = offset;
        rebuild = true;
    }
    if (rebuild) {
        RebuildBodyShape(b);
        // The rebuilt body no longer points at the old shapes, so they can be freed here.
        retiredShapes_.clear();
    }
    for (ColliderRecord* t : b.triggers) {
        const bool rescaled = t->object->transform().lossyScale() != t->builtScale;
        if (rescaled) {
            BuildShape(*t);
            if (t->own) {
                t->own->setCollisionShape(t->shape.get());
                broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(
                    t->own->getBroadphaseHandle(), dispatcher_.get());
            }
            retiredShapes_.clear();
        }
        // A trigger on the body's own object has only its scaled centre as offset, so that changes
        // with the scale alone.
        if (rescaled || t->object != b.object) t->offset = ShapeOffset(*t, *b.object);
    }
}

void PhysicsScene::MoveFollowers(BodyRecord& b) {
    if (!b.body) return;
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderRecord* t : b.triggers) {
        if (!t->own) continue;
        const btTransform placed = pose * t->offset;
        // Skips the box update when the trigger is already in place, so followers of a resting
        // body cost little.
        if (placed == t->own->getWorldTransform()) continue;
        t->own->setWorldTransform(placed);
        dynamics_->updateSingleAabb(t->own.get());
    }
}

void PhysicsScene::DriveJoints(float dt) {
    for (auto& j : joints_) {
        if (!j->hinge || !j->component->useSpring()) continue;
        // A joint with a hinge always has a built body here, because RemoveBody tears down a
        // body's joints before it frees the body.
        btRigidBody& a = *j->body->body;
        btRigidBody* b = j->connected ? j->connected->body.get() : nullptr;
        const bool aMoves = !j->body->kinematic;
        const bool bMoves = b != nullptr && !j->connected->kinematic;
        // The hinge turns about the z axis of its frame, which is the third column, taken into
        // world space through body A.
        const btVector3 n =
            a.getWorldTransform().getBasis() * j->hinge->getAFrame().getBasis().getColumn(2);
        // Sums how easily each moving side turns about the axis. Kinematic bodies and the world
        // add nothing. With a sum of 0 no impulse can change the angle, and the division below
        // would fail.
        float invInertia = 0.0f;
        if (aMoves) invInertia += n.dot(a.getInvInertiaTensorWorld() * n);
        if (bMoves) invInertia += n.dot(b->getInvInertiaTensorWorld() * n);
        if (invInertia <= 0.0f) continue;

        const JointSpring& spring = j->component->spring();
        const float k = std::max(0.0f, spring.spring);
        const float c = std::max(0.0f, spring.damper);
        float error = spring.targetPosition * mathf::kDegToRad - j->hinge->getHingeAngle();
        // An error of 350° becomes −10°, so the spring never pulls through more than half a turn.
        error = std::remainder(error, 2.0f * mathf::kPi);  // the short way round
        const float w =
            (a.getAngularVelocity() - (b ? b->getAngularVelocity() : btVector3(0, 0, 0))).dot(n);
        // Implicit Euler for I·θ'' = k·error − c·θ': stable for any stiffness,
        // where applying k·error as a torque would blow up on light bodies.
        const float wNext = (w + dt * invInertia * k * error) /
                            (1.0f + dt * invInertia * c + dt * dt * invInertia * k);
        if (std::abs(error) < kSpringRestAngle && std::abs(wNext - w) < kSpringRestSpeed) continue;
        // Applied to one side and reversed on the other, this impulse changes the relative speed
        // about the axis by wNext − w, since each side answers with its own share of the inverse
        // inertia.
        const btVector3 impulse = n * ((wNext - w) / invInertia);
        if (aMoves) {
            a.activate(true);
            a.applyTorqueImpulse(impulse);
        }
        if (bMoves) {
            b->activate(true);
            b->applyTorqueImpulse(-impulse);
        }
    }
}

void PhysicsScene::WriteBack() {
    for (auto& b : bodies_) {
        // Kinematic bodies are left out because their Transform leads and the body follows it.
        if (!b->body || b->kinematic) continue;
        btRigidBody& body = *b->body;
        const float cap = b->component->maxAngularVelocity();
        const btVector3 w = body.getAngularVelocity();
        if (w.length2() > cap * cap) body.setAngularVelocity(w * (cap / w.length()));
        const btTransform& pose = body.getWorldTransform();
        // Bodies that did not move, sleeping ones among them, leave their Transforms untouched.
        if (pose == b->preStep) continue;
        Transform& tf = b->object->transform();
        tf.SetPosition(FromBt(pose.getOrigin()));
        tf.SetRotation(FromBt(pose.getRotation()));
        // Read back through the Transform for the same reason as in Teleport: the exact comparison
        // in SyncBody must find no difference.
        b->syncedPosition = tf.position();
        b->syncedRotation = tf.rotation();
        MoveFollowers(*b);
    }
}

// ---- Contacts --------------------------------------------------------------------------

std::vector<ContactCandidate> PhysicsScene::FindTouching() {
    std::vector<ContactCandidate> touching;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while the two boxes overlap, so it may hold no points.
        if (points == 0) continue;
        const btCollisionObject& o0 = *manifold->getBody0();
        const btCollisionObject& o1 = *manifold->getBody1();
        if (!Interacts(Describe(o0), Describe(o1))) continue;
        // Points of a manifold are all between the same two colliders unless
        // a compound is involved: one touching point is enough then.
        const bool perPoint =
            o0.getCollisionShape()->isCompound() || o1.getCollisionShape()->isCompound();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            ColliderRecord* c0 = ColliderAt(o0, point.m_index0);
            ColliderRecord* c1 = ColliderAt(o1, point.m_index1);
            if (c0 == nullptr || c1 == nullptr || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            // Triggers: the shapes overlap. Solids: they press on each other,
            // or the solver had to act on them this step (a fast body about
            // to hit).
            const float distance = point.getDistance();
            const bool touches = trigger
                                     ? distance < 0.0f
                                     : distance <= kTouchSlop || point.getAppliedImpulse() > 0.0f;
            if (!touches) continue;
            const btVector3 at = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
            // Bullet finds these points before it moves the bodies, so they belong to the start of
            // the step. The fraction of 0 also puts them ahead of later sweep hits on the same
            // pair when the tracker sorts.
            touching.push_back(ContactCandidate::Make(c0, c1, trigger, at, 0.0f));
            if (!perPoint) break;
        }
    }

    bool sweeping = false;
    for (auto& b : bodies_) {
        // The same conditions as at the top of Sweep; they save updating the boxes when no body
        // would be swept.
        sweeping |= b->body && !b->kinematic &&
                    b->component->collisionDetection() == CollisionDetection::Continuous &&
                    !(b->body->getWorldTransform() == b->preStep);
    }
    if (sweeping) {
        // Bodies moved since the step updated their boxes.
        dynamics_->updateAabbs();
        for (auto& b : bodies_)
            Sweep(*b, touching);
    }
    return touching;
}

void PhysicsScene::Sweep(BodyRecord& b, std::vector<ContactCandidate>& out) {
    if (!b.body || b.kinematic ||
        b.component->collisionDetection() != CollisionDetection::Continuous) {
        return;
    }
    const btTransform& to = b.body->getWorldTransform();
    const btTransform& from = b.preStep;
    if (to == from) return;
    // Sweeps one collider's shape from its pose before the step to its pose now, and so finds
    // triggers that the body passed right through. The carrier is the Bullet object that stands
    // for the collider: the body for a solid, its own object for a trigger.
    auto sweepOne = [&](ColliderRecord& c, const btCollisionObject& carrier) {
        const ObjectInfo me = Describe(carrier);
        TriggerSweep sweep([&](const btCollisionObject& other) {
            if (&other == &carrier) return false;
            const ObjectInfo them = Describe(other);
            // Solid pairs are the solver's business; sweeps look for triggers.
            return (c.trigger || them.trigger) && Interacts(me, them);
        });
        // Every collider shape is convex.
        const auto* shape = static_cast<const btConvexShape*>(c.shape.get());
        dynamics_->convexSweepTest(shape, from * c.offset, to * c.offset, sweep);
        for (const auto& hit : sweep.hits()) {
            ColliderRecord* other = ColliderAt(*hit.object, hit.index);
            // The carrier and the target may be bodies with several colliders, so the rule that
            // one side is a trigger is checked again below for the exact pair.
            if (other == nullptr || other == &c) continue;
            if (!c.trigger && !other->trigger) continue;
            out.push_back(ContactCandidate::Make(&c, other, true, hit.point, hit.fraction));
        }
    };
    for (ColliderRecord* c : b.solids)
        sweepOne(*c, *b.body);
    for (ColliderRecord* t : b.triggers) {
        if (t->own) sweepOne(*t, *t->own);
    }
}

void PhysicsScene::Deliver(const std::vector<ContactCandidate>& begins) {
    if (begins.empty()) return;

    struct Side {
        ColliderRecord* collider;
        std::size_t rank;
    };
    struct Begin {
        const ContactCandidate* contact;
        Side first, second;  // first: the earlier-created object
    };
    std::vector<Begin> ordered;
    ordered.reserve(begins.size());
    for (const ContactCandidate& c : begins) {
        // Events are ordered by when the objects were created, so the order does not depend on how
        // Bullet lists its contacts. Pairs of equal rank keep the tracker's key order, as the sort
        // is stable.
        Side a{c.a, static_cast<std::size_t>(c.a->object->creationOrder())},
            b{c.b, static_cast<std::size_t>(c.b->object->creationOrder())};
        if (b.rank < a.rank) std::swap(a, b);
        ordered.push_back({&c, a, b});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Begin& l, const Begin& r) {
        return std::tie(l.first.rank, l.second.rank) < std::tie(r.first.rank, r.second.rank);
    });

    // The velocity of a collider's body at a point, as it was before the step.
    auto velocityAt = [](const ColliderRecord& c, const btVector3& point) {
        const BodyRecord* b = c.body;
        if (b == nullptr || !b->body) return btVector3(0, 0, 0);
        // The linear velocity plus the part due to spin: turning at 2 rad/s, a point 0.5 m from
        // the axis adds 1 m/s.
        return b->preLinear + b->preAngular.cross(point - b->preStep.getOrigin());
    };
    // How far back along the step an object was when the contact happened.
    auto rewind = [](const ColliderRecord& c, float fraction) {
        const BodyRecord* b = c.body;
        if (b == nullptr || !b->body) return Vector3{};
        const btVector3 now = b->body->getWorldTransform().getOrigin();
        // A body that went from x = 0 to x = 4 and touched at fraction 0.25 was at x = 1, so the
        // result is −3 along x. Added to a receiver's present position, it gives the place where
        // the touch happened.
        const btVector3 then = b->preStep.getOrigin().lerp(now, fraction);
        return FromBt(then - now);
    };

    struct Delivery {
        std::weak_ptr<SceneObject> receiver, other;
        bool trigger;
        ContactInfo info;
    };
    std::vector<Delivery> deliveries;
    // Each receiver hears of another object once per step and kind of contact, however many of
    // their colliders met. The first pair in the order above supplies the details.
    std::set<std::tuple<const SceneObject*, const SceneObject*, bool>> sent;
    for (const Begin& begin : ordered) {
        const ContactCandidate& c = *begin.contact;
        const float speed = (velocityAt(*c.a, c.point) - velocityAt(*c.b, c.point)).length();
        auto deliver = [&](SceneObject* receiver, const ColliderRecord& mine,
                           const ColliderRecord& theirs) {
            if (!sent.emplace(receiver, theirs.object, c.trigger).second) return;
            ContactInfo info;
            info.isTrigger = c.trigger;
            info.point = FromBt(c.point);
            info.relativeSpeed = speed;
            // Worked out for all deliveries before the first handler runs, so no handler can shift
            // the positions that later ones are given.
            info.receiverPosition = receiver->transform().position() + rewind(mine, c.fraction);
            deliveries.push_back(
                {receiver->weak_from_this(), theirs.object->weak_from_this(), c.trigger, info});
        };
        for (const auto& [mine, theirs] :
             {std::pair{begin.first.collider, begin.second.collider},
              std::pair{begin.second.collider, begin.first.collider}}) {
            deliver(mine->object, *mine, *theirs);
            // The body's object hears about its child colliders too.
            if (mine->body != nullptr && mine->body->object != mine->object) {
                deliver(mine->body->object, *mine, *theirs);
            }
        }
    }

    // Records may change under the handlers from here on; only the copies
    // above are used.
    for (const Delivery& d : deliveries) {
        // An earlier handler may have destroyed either object; the weak pointers reveal that, and
        // the locked ones keep both alive during the call.
        auto receiver = d.receiver.lock();
        auto other = d.other.lock();
        if (!receiver || !other) continue;
        // Points at the contact details only while the handler runs, and is cleared right after.
        current_ = &d.info;
        if (d.trigger) {
            world_.DispatchTriggerBegin(*receiver, *other);
        } else {
            world_.DispatchCollisionBegin(*receiver, Collision{other.get(), d.info.relativeSpeed});
        }
        current_ = nullptr;
    }
}

// ---- Queries ----------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsScene::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, std::uint32_t layerMask,
                                                bool hitTriggers) {
    const Vector3 d = direction.normalized();
    // Without a direction there is no ray, and the negated test also rejects a NaN distance.
    if (d == Vector3{} || !(maxDistance > 0.0f)) return std::nullopt;
    const float length = std::min(maxDistance, kMaxRayDistance);
    // Brings in everything the game changed since the last step, so the ray meets the present
    // state. With stepping false the velocities and the rest state of kinematic bodies stay as
    // they are.
    Flush();
    SyncFromTransforms(0.0f, false);
    dynamics_->updateAabbs();

    const btVector3 from = ToBt(origin), to = ToBt(origin + d * length);
    ClosestHit ray(from, to, [&](const btCollisionObject& object) {
        const ObjectInfo info = Describe(object);
        if (!info.collides) return false;
        if (info.trigger && !hitTriggers) return false;
        // The range check comes before the shift; a collider on a layer outside 0 to 31 is never
        // hit.
        return info.layer >= 0 && info.layer < 32 && ((layerMask >> info.layer) & 1u);
    });
    dynamics_->rayTest(from, to, ray);
    if (!ray.hasHit() || ray.m_collisionObject == nullptr) return std::nullopt;
    // A body is one Bullet object, so the child index of the hit is needed to name the collider.
    ColliderRecord* c = ColliderAt(*ray.m_collisionObject, ray.index());
    if (c == nullptr) return std::nullopt;

    RaycastHit hit;
    hit.object = c->object->self();
    hit.collider = c->component->self<Collider>();
    if (c->body != nullptr) hit.rigidbody = c->body->component->self<Rigidbody>();
    hit.point = FromBt(ray.m_hitPointWorld);
    hit.normal = FromBt(ray.m_hitNormalWorld).normalized();
    // The fraction refers to the shortened ray: 0.2 of a 50 m ray is 10 m.
    hit.distance = ray.m_closestHitFraction * length;
    return hit;
}

}  // namespace pw
