#pragma once
// What an interface element is told about the pointer.

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pw {

class SceneObject;

struct PointerEvent {
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 pressPosition;  // where the current press began
    Vector2 delta;          // movement since the previous frame, pixels
    // The topmost raycast target under the pointer (empty over nothing).
    Ref<SceneObject> hit;
};

}  // namespace pw
