#pragma once
// The ground, trigger volumes and camera every game scene stands on.

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/world.hpp"

namespace scenes {

// The side view looks along +z from this depth at the plane of flight.
inline constexpr float kSideCameraZ = -60.0f;

// Grass from horizon to horizon, tagged "ground", with its contact surface
// raised so that a resting stone lies on it rather than half in it.
// `size` is the extent along x and z; haze hides the far edge.
pw::Ref<pw::SceneObject> BuildGround(pw::World& world, pw::Vector3 centre, pw::Vector2 size,
                                     pw::Color grass);

// Ground from horizon to horizon around the field, in two pieces that meet
// just in front of the side view's camera: that camera sees the near piece's
// face as earth below the horizon, and the piece behind it (which fills the
// first-person view's left) is cut away by its near plane.
void BuildHorizonGround(pw::World& world, pw::Color grass);

// A box volume with that tag; a trigger when asked.
pw::Ref<pw::SceneObject> BoxVolume(pw::World& world, std::string name, const char* tag,
                                   pw::Vector3 centre, pw::Vector3 size, bool trigger,
                                   pw::Ref<pw::SceneObject> parent = {});

// The main camera in the side view's pose, `x` along the field.
pw::Ref<pw::SceneObject> BuildMainCamera(pw::World& world, float x, float farClip = 600.0f);

}  // namespace scenes
