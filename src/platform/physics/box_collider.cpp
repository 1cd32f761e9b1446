/*
 * Keeps a box's local centre and size; each setter stores its value before GeometryChanged passes
 * the change on to the physics scene.
 */
#include "platform/physics/box_collider.hpp"

namespace pw {

void BoxCollider::SetCenter(Vector3 center) {
    center_ = center;
    GeometryChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    GeometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center_;
    g.size = size_;
    return g;
}

}  // namespace pw
