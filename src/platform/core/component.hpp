#pragma once
// The base of every behaviour attached to a scene object.
//
// The world calls the hooks below at fixed moments of the frame (see
// world.hpp for the order). A component that is disabled, or whose object is
// inactive in the hierarchy, gets no frame, after-frame, physics-step, contact
// or tap hooks; its routines stop when it is disabled. Scheduled calls of
// named operations survive disabling and are dropped with the component.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.hpp"
#include "platform/core/op.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace pw {

class SceneObject;
class Transform;
class World;

// A collision contact as it reaches a component: the other object and the
// speed of the two bodies relative to each other at the contact, m/s.
struct Collision {
    SceneObject* other = nullptr;  // valid for the duration of the hook
    float relativeSpeed = 0.0f;
};

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and created.
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }

    // A weak handle to this component.
    template <class T = Component>
    Ref<T> self() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    // Named operations: what messages, scheduled calls and interface bindings call.
    bool HasOperation(std::string_view name) const;
    // Runs the operation now; false when this component has none of that name.
    bool CallOperation(std::string_view name);
    // Calls operation `name` after `delay` seconds of scaled time. Each call
    // schedules independently.
    void Invoke(std::string_view name, float delay);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Runs the routine now up to its first wait; it then resumes as its waits
    // end. Ignored (with a log line) when the component is not live.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Subscribes `handler` to `event` for as long as this component is live:
    // the subscription ends when it is disabled or removed, so a handler can
    // never outlive its component. Call it from OnEnable.
    template <class... Args, class Handler>
    void Listen(Event<Args...>& event, Handler handler) {
        const auto token = event.Subscribe(typename Event<Args...>::Handler(std::move(handler)));
        listeners_.push_back([&event, token] { event.Unsubscribe(token); });
    }
    // Ends every subscription made with Listen (the world calls it on disable).
    void StopListening();

    // A readable name of the concrete type, for log lines.
    std::string typeName() const;

  protected:
    // Registers a named operation; usually from the constructor.
    void Expose(std::string name, std::function<void()> operation);
    template <class T>
    void Expose(Op name, void (T::*method)()) {
        Expose(std::string(name.name), method);
    }
    template <class T>
    void Expose(std::string name, void (T::*method)()) {
        Expose(std::move(name), [this, method] { (static_cast<T*>(this)->*method)(); });
    }

    // Hooks, in the order a component first meets them.
    virtual void OnCreate() {}  // once, when first on an active object
    virtual void OnEnable() {}  // each time it becomes live
    virtual void OnStart() {}   // once, before its first frame hook
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerBegin(SceneObject& /*other*/) {}
    virtual void OnCollisionBegin(const Collision& /*collision*/) {}
    virtual void OnTap() {}  // the pointer went down on this object's collider
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}  // each time it stops being live
    virtual void OnDestroy() {}  // once, when removed (if it was created)
    virtual void OnQuit() {}     // the application quits
    // The window gained or lost the keyboard focus.
    virtual void OnFocusChanged(bool /*hasFocus*/) {}
    // The application went to the background (true) or came back (false).
    virtual void OnPauseChanged(bool /*paused*/) {}

  private:
    friend class World;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;  // the owning object; outlives this component
    bool enabled_ = true;
    bool created_ = false;
    bool live_ = false;  // OnEnable called without a matching OnDisable
    bool started_ = false;
    bool pendingRemoval_ = false;
    long creationOrder_ = 0;
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
    std::vector<std::function<void()>> listeners_;  // each ends one subscription
};

}  // namespace pw
