#pragma once
// Wires an interface control to an operation of a component through a weak
// reference: once the component is gone, the control does nothing.

#include <functional>

#include "platform/core/ref.hpp"

namespace scenes {

template <class T, class Base>
std::function<void()> Bind(pw::Ref<T> target, void (Base::*operation)()) {
    return [target = std::move(target), operation] {
        if (T* component = target.get()) (component->*operation)();
    };
}

// The same for a control that reports a value the operation does not take.
template <class Value, class T, class Base>
std::function<void(Value)> BindIgnoring(pw::Ref<T> target, void (Base::*operation)()) {
    return [call = Bind(std::move(target), operation)](Value) { call(); };
}

}  // namespace scenes
