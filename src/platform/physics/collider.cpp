/*
 * Ties a collider's life to the physics scene: enabling registers it and keeps the record,
 * disabling or destroying gives the record back. In between, setters store their value first and
 * then notify the scene, but only while it still exists and the collider is registered. Otherwise
 * the value just waits in the field.
 */
#include "platform/physics/collider.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/physics_scene.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace pw {

Collider::~Collider() {
    // Does nothing after an earlier OnDisable, since record_ is null by then. The derived part is
    // already destroyed here, so geometry() must not be called from this path.
    Leave();
}

void Collider::OnEnable() {
    PhysicsWorld& physics = world().Service<PhysicsWorld>();
    scene_ = physics.scene_;
    record_ = physics.scene_->AddCollider(*this);
}

void Collider::OnDisable() {
    Leave();
}

void Collider::Leave() {
    // If the scene died first, its records went with it and only the pointer is dropped.
    if (auto scene = scene_.lock(); scene && record_) scene->RemoveCollider(record_);
    record_ = nullptr;
    scene_.reset();
}

void Collider::SetTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    if (auto scene = scene_.lock(); scene && record_) scene->ColliderKindChanged(*record_);
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    if (auto scene = scene_.lock(); scene && record_) scene->ColliderMaterialChanged(*record_);
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    if (auto scene = scene_.lock(); scene && record_) scene->ColliderMaterialChanged(*record_);
}

void Collider::SetRollingFriction(float rollingFriction) {
    rollingFriction_ = rollingFriction;
    if (auto scene = scene_.lock(); scene && record_) scene->ColliderMaterialChanged(*record_);
}

void Collider::GeometryChanged() {
    if (auto scene = scene_.lock(); scene && record_) scene->ColliderShapeChanged(*record_);
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    // Scaling must come first, because WorldBounds applies rotation and position only.
    return geometry().Scaled(t.lossyScale()).WorldBounds(t.position(), t.rotation());
}

Ref<Rigidbody> Collider::attachedRigidbody() const {
    // Looked up afresh on each call, starting at the collider's own object; disabled bodies are
    // passed over and the search goes on upwards.
    for (const SceneObject* o = &gameObject(); o != nullptr; o = o->parentObject()) {
        for (const auto& body : o->GetComponents<Rigidbody>()) {
            if (body->isActiveAndEnabled()) return body;
        }
    }
    return {};
}

}  // namespace pw
