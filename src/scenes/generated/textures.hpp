#pragma once
// Pictures drawn in code for sprites and the interface: a soft round dot, a
// ring, a crosshair, a rain streak, a rounded box for panels and a heart.
// Each is made once per world and shared by every scene after.

#include "platform/core/world.hpp"
#include "platform/render/texture_store.hpp"

namespace scenes {

enum class Picture { Dot, Ring, Crosshair, Raindrop, RoundedBox, Heart };

// The share of the rounded box's width that each of its corners takes.
inline constexpr float kRoundedBoxBorder = 0.25f;

pw::TextureId TextureOf(pw::World& world, Picture picture);

}  // namespace scenes
