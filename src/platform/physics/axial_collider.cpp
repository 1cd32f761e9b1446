/*
 * Holds the dimensions shared by colliders along one axis and packs them, unscaled, into a
 * ColliderGeometry. Setters store first and then call GeometryChanged, so whoever reads geometry()
 * on that signal gets the new value.
 */
#include "platform/physics/axial_collider.hpp"

namespace pw {

void AxialCollider::SetCenter(Vector3 center) {
    center_ = center;
    GeometryChanged();
}

void AxialCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

void AxialCollider::SetHeight(float height) {
    height_ = height;
    GeometryChanged();
}

void AxialCollider::SetDirection(Axis direction) {
    direction_ = direction;
    GeometryChanged();
}

ColliderGeometry AxialCollider::geometry() const {
    ColliderGeometry g;
    g.kind = kind_;
    g.center = center_;
    g.radius = radius_;
    g.height = height_;
    g.axis = direction_;
    return g;
}

}  // namespace pw
