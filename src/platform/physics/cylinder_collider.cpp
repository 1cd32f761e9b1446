/*
 * Holds the dimensions of a cylinder. Each setter stores its value before it calls
 * GeometryChanged, and geometry() packs the current values, unscaled, into the description from
 * which the physics layer builds a shape.
 */
#include "platform/physics/cylinder_collider.hpp"

namespace pw {

void CylinderCollider::SetCenter(Vector3 center) {
    center_ = center;
    GeometryChanged();
}

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    GeometryChanged();
}

void CylinderCollider::SetDirection(Axis direction) {
    direction_ = direction;
    GeometryChanged();
}

ColliderGeometry CylinderCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Cylinder;
    g.center = center_;
    g.radius = radius_;
    g.height = height_;
    g.axis = direction_;
    return g;
}

}  // namespace pw
