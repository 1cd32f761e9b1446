/*
 * Decides when a flying piece counts as landed and then applies its resting values. Each new
 * contact goes through the take-off window and then Grounds, which asks another piece for its
 * landed flag and anything else for its body. Landing therefore spreads: a piece that has settled
 * grounds the next one to touch it.
 */
#include "scenery/chunk_settle.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"

namespace {

// The body that moves a collider's object: its own or its nearest parent's.
pw::Ref<pw::Rigidbody> BodyOf(const pw::SceneObject& object) {
    if (auto own = object.GetComponent<pw::Rigidbody>()) return own;
    for (auto up = object.parent(); up; up = up->parent()) {
        if (auto body = up->GetComponent<pw::Rigidbody>()) return body;
    }
    return {};
}

// Whether a piece touching `other` has come down on something.
bool Grounds(const pw::SceneObject& other) {
    // A piece answers by its flag alone, so its body's state is not consulted.
    if (const auto piece = other.GetComponent<ChunkSettle>()) return piece->landed();
    const auto body = BodyOf(other);
    // No body up the parent chain means fixed scenery, which counts as ground.
    return !body || body->isKinematic() || body->IsSleeping();
}

}  // namespace

void ChunkSettle::OnEnable() {
    appearedAt_ = world().time().time;
}

void ChunkSettle::OnCollisionBegin(const pw::Collision& collision) {
    if (landed_ || collision.other == nullptr) return;
    if (world().time().time - appearedAt_ < kTakeOffSeconds || !Grounds(*collision.other)) return;
    // Set once and not cleared by OnEnable, so re-enabling restarts only the take-off window.
    landed_ = true;
    landedAt_ = world().time().time;
    if (const auto body = gameObject().GetComponent<pw::Rigidbody>()) {
        if (restingDrag >= 0.0f) body->SetDrag(restingDrag);
        if (restingAngularDrag >= 0.0f) body->SetAngularDrag(restingAngularDrag);
    }
    if (restingFriction >= 0.0f) {
        for (const auto& component : gameObject().components()) {
            if (auto* collider = dynamic_cast<pw::Collider*>(component.get()))
                collider->SetFriction(restingFriction);
        }
    }
}
