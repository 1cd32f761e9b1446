#pragma once
// The colours of the five score bands wherever the interface and the ring
// boards show them (the ring-score pop-ups, the Arcade's miniature target
// and sector images, the rings of the boards), and the marker of the last
// hit on the miniature. The usual archery colours, or, for players with
// red-green colour blindness, a set told apart by lightness as much as by
// hue: yellow, vermilion, blue, black and white, with a bluish-green marker.

#include <array>

#include "platform/core/color.hpp"
#include "platform/core/world.hpp"

namespace scenes {

struct BandPalette {
    // By band, best first: centre (9-10), 7-8, 5-6, 3-4, outer (1-2).
    std::array<pw::Color, 5> bands;
    pw::Color hitMarker;
};

const BandPalette& UsualBandPalette();
const BandPalette& ColourBlindBandPalette();
// The palette the player chose (the access settings of `world`).
const BandPalette& BandPaletteOf(pw::World& world);

}  // namespace scenes
