#pragma once
// Weak handles between scene objects and components.
//
// A `Ref<T>` never keeps its target alive: once the target is removed (at the
// end of the frame it was destroyed in) the handle reads as empty, so a step
// on an absent object is skipped instead of touching freed memory. Class-wide
// references (`GameController::data`, `IO::data`, ...) are `Ref`s too.

#include <memory>

namespace pw {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& target) : target_(target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : target_(other.weak()) {}

    // The target, or nullptr once it is gone. Valid until the end of the frame.
    T* get() const { return target_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !target_.expired(); }
    bool empty() const { return target_.expired(); }
    void reset() { target_.reset(); }

    const std::weak_ptr<T>& weak() const { return target_; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return !target_.owner_before(other.weak()) && !other.weak().owner_before(target_) &&
               !empty() == !other.empty();
    }
    bool operator==(std::nullptr_t) const { return empty(); }

  private:
    std::weak_ptr<T> target_;
};

// A typed handle to a component known to be of type T (or a subclass).
template <class T, class U>
Ref<T> StaticRefCast(const Ref<U>& ref) {
    return Ref<T>(std::static_pointer_cast<T>(ref.weak().lock()));
}

template <class T, class U>
Ref<T> DynamicRefCast(const Ref<U>& ref) {
    return Ref<T>(std::dynamic_pointer_cast<T>(ref.weak().lock()));
}

}  // namespace pw
