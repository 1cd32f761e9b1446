#pragma once
// The storm of a rainy level: a `Lightning` under `parent` (the rain, so
// that it runs only while it rains) with its flash — a brighter scene
// light and a bolt in the far sky, or a soft dimming for a player who
// asked for less flashing — and the three thunder clips, played through its
// own audio source.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kStormName = "Lightning";
inline constexpr const char* kFlashName = "LightningFlash";

pw::Ref<pw::SceneObject> BuildStorm(pw::World& world, const pw::Ref<pw::SceneObject>& parent);

}  // namespace scenes
