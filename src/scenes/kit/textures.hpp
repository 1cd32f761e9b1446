#pragma once
// Pictures drawn in code for sprites: a soft round dot, a ring, a crosshair.
// Each is made once per world and shared by every scene after.

#include "platform/core/world.hpp"
#include "platform/render/texture_store.hpp"

namespace scenes {

enum class Picture { Dot, Ring, Crosshair, Raindrop };

pw::TextureId TextureOf(pw::World& world, Picture picture);

}  // namespace scenes
