#pragma once
// Taps on scene objects: when the pointer goes down away from the interface,
// the object whose collider lies first under it, seen from the main camera,
// gets its components' tap hook.

#include "platform/core/world.hpp"

namespace app {

// Call once a frame, after the frame's input has been applied. Returns the
// object tapped, if any.
pw::Ref<pw::SceneObject> RouteTap(pw::World& world);

}  // namespace app
