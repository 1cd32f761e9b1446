/*
 * Keeps two fixed sets of band colours and picks one by the player's access setting.
 */
#include "scenes/kit/band_palette.hpp"

#include "platform/core/access_settings.hpp"
#include "scenes/kit/mode_hud.hpp"

namespace scenes {

// Built on the first call and kept for the run, so the returned reference stays valid.
const BandPalette& UsualBandPalette() {
    static const BandPalette palette{
        {modehud::kBandColors[0], modehud::kBandColors[1], modehud::kBandColors[2],
         modehud::kBandColors[3], modehud::kBandColors[4]},
        pw::Color::FromBytes(20, 200, 80)};
    return palette;
}

const BandPalette& ColourBlindBandPalette() {
    static const BandPalette palette{
        {pw::Color::FromBytes(240, 228, 66), pw::Color::FromBytes(213, 94, 0),
         pw::Color::FromBytes(0, 114, 178), pw::Color::FromBytes(40, 40, 52),
         pw::Color::FromBytes(250, 250, 246)},
        pw::Color::FromBytes(0, 158, 115)};
    return palette;
}

// The setting is read on each call; a caller that keeps the reference will not follow a later
// change.
const BandPalette& BandPaletteOf(pw::World& world) {
    return world.Service<pw::AccessSettings>().colourBlindPalette ? ColourBlindBandPalette()
                                                                  : UsualBandPalette();
}

}  // namespace scenes
