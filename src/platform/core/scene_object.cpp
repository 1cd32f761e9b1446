/*
 * Keeps the object tree consistent while objects are switched on and off, moved between parents,
 * searched and given components. A change of active flag or parent link ends in the world's
 * HierarchyChanged, which first brings the cached in-hierarchy flags up to date through
 * RefreshActiveInHierarchy and then runs the component hooks that follow from them. Inside, links
 * are raw pointers; the lookups hand out handles, empty when nothing is found.
 */
#include "platform/core/scene_object.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace pw {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_.HierarchyChanged(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    // Reads the parent's cached flag, not the whole chain, so the walk must go from parent to
    // child and start below a parent that is already up to date.
    activeInHierarchy_ = activeSelf_ && (parent_ == nullptr || parent_->activeInHierarchy_);
    for (SceneObject* c : children_)
        c->RefreshActiveInHierarchy();
}

Ref<SceneObject> SceneObject::parent() const {
    return parent_ ? parent_->self() : Ref<SceneObject>{};
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p != nullptr; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

void SceneObject::SetParent(const Ref<SceneObject>& newParent, bool keepWorldPose) {
    SceneObject* target = newParent.get();
    if (target == parent_) return;
    if (target == this || (target && target->IsDescendantOf(*this))) {
        Log::Error("cannot move '" + name_ + "' below itself");
        return;
    }
    // Taken before the links change, because these getters go through `parent_`.
    const Vector3 position = transform_.position();
    const Quaternion rotation = transform_.rotation();
    const Vector3 scale = transform_.lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = target;
    if (parent_) parent_->children_.push_back(this);
    // The local pose is untouched here, so the remembered world poses would look current without
    // this call.
    Transform::Moved();

    if (keepWorldPose) {
        transform_.SetPosition(position);
        transform_.SetRotation(rotation);
        const Vector3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives local 3; on an axis where the parent's
        // scale is 0 the world value itself becomes the local one.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_.SetLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                  safeDiv(scale.z, parentScale.z)});
    }
    world_.HierarchyChanged(*this);
}

Ref<SceneObject> SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index]->self() : Ref<SceneObject>{};
}

Ref<SceneObject> SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        // For "a/b" the first round looks for "a" and leaves "b". Without a slash, `substr` with
        // npos takes the whole rest.
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (const SceneObject* c : current->children_) {
            if (c->name_ == part) {
                next = c;
                break;
            }
        }
        if (!next) return {};
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives an empty handle, not the object itself.
    return current == this ? Ref<SceneObject>{} : const_cast<SceneObject*>(current)->self();
}

Ref<SceneObject> SceneObject::FindDescendant(std::string_view name) const {
    for (SceneObject* c : children_) {
        // A child's whole subtree is searched before its next sibling, so a deep match can win
        // over a shallower one further on.
        if (c->name_ == name) return c->self();
        if (auto found = c->FindDescendant(name)) return found;
    }
    return {};
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
    // The owner comes first because the world reads it to decide whether to create now, and the
    // component is listed before its creation hook can look for it.
    component->owner_ = this;
    components_.push_back(component);
    world_.Register(*component);
    world_.ComponentAttached(*component);
}

}  // namespace pw
