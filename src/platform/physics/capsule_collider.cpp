/*
 * Setters store one capsule dimension and then report it through GeometryChanged; geometry() packs
 * the current values without scaling.
 */
#include "platform/physics/capsule_collider.hpp"

namespace pw {

void CapsuleCollider::SetCenter(Vector3 center) {
    center_ = center;
    GeometryChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    GeometryChanged();
}

void CapsuleCollider::SetDirection(Axis direction) {
    direction_ = direction;
    GeometryChanged();
}

// The height goes out as stored, even below twice the radius; WorldBounds clamps the straight
// part.
ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center_;
    g.radius = radius_;
    g.height = height_;
    g.axis = direction_;
    return g;
}

}  // namespace pw
