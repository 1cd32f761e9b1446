/*
 * Stores a sphere's centre and radius, reports each change through GeometryChanged(), and
 * describes the shape on request as a ColliderGeometry value.
 */
#include "platform/physics/sphere_collider.hpp"

namespace pw {

void SphereCollider::SetCenter(Vector3 center) {
    center_ = center;
    GeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    GeometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center_;
    g.radius = radius_;
    return g;
}

}  // namespace pw
