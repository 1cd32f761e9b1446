#pragma once
// A scene object: a name, a tag, a layer, an active flag, a place in the
// hierarchy, a transform and components. The world owns every object; other
// code holds `Ref<SceneObject>` handles that read as empty once it is removed.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/transform.hpp"

namespace pw {

class World;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
  public:
    static constexpr const char* kUntagged = "Untagged";

    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return world_; }
    Ref<SceneObject> self() { return Ref<SceneObject>(shared_from_this()); }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // Its own flag, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Rises with each object the world makes: a stable order for events.
    long creationOrder() const { return creationOrder_; }

    // Destroyed this frame; it is removed at the end of the frame.
    bool pendingRemoval() const { return pendingRemoval_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Ref<SceneObject> parent() const;
    SceneObject* parentObject() const { return parent_; }
    // Moves this object under `parent` (empty: to the root). With
    // `keepWorldPose` the world position, rotation and scale stay as they are.
    // Refused, with a log line, when `parent` is this object or below it.
    void SetParent(const Ref<SceneObject>& parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    Ref<SceneObject> child(std::size_t index) const;
    // A direct child by name, or a path of names "a/b/c"; inactive ones too.
    Ref<SceneObject> FindChild(std::string_view path) const;
    // The first object of that name anywhere below this one (depth first).
    Ref<SceneObject> FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Attaches a new component. Its creation hook runs now, or at the end of
    // the scene build / template copy in progress (so that the builder can set
    // its fields first), or when the object first becomes active.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args) {
        auto component = std::make_shared<T>(std::forward<Args>(args)...);
        Attach(component);
        return Ref<T>(component);
    }

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : components_) {
            if (c->pendingRemoval_) continue;
            if (auto typed = std::dynamic_pointer_cast<T>(c)) return Ref<T>(typed);
        }
        return {};
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& c : components_) {
            if (c->pendingRemoval_) continue;
            if (auto typed = std::dynamic_pointer_cast<T>(c)) found.emplace_back(typed);
        }
        return found;
    }

    // This object's component of type T, else the first found below it
    // (depth first); inactive objects only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return {};
        if (auto own = GetComponent<T>()) return own;
        for (SceneObject* c : children_) {
            if (auto found = c->GetComponentInChildren<T>(includeInactive)) return found;
        }
        return {};
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    const std::vector<SceneObject*>& childObjects() const { return children_; }

  private:
    friend class World;

    void Attach(std::shared_ptr<Component> component);
    void RefreshActiveInHierarchy();

    World& world_;
    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingRemoval_ = false;
    bool survivesLoads_ = false;
    long creationOrder_ = 0;
    // Non-owning hierarchy links: a parent's removal removes its children in
    // the same step, so these never outlive their targets.
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Transform transform_{*this};
};

}  // namespace pw
