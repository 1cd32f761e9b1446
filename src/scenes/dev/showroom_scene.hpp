#pragma once
// "showroom": every renderer feature and every interface widget on one
// stage, for looking at the engine as a player would: lit, unlit and
// transparent meshes of each procedural shape, sprites in sorting order, a
// three-point line, particle emitters of each start-velocity kind, an
// animated piece, the clear and stormy skies, and a panel of buttons,
// sliders, toggles, a drop-down list, a text field, a clock and a bar, with
// the sound controller's music and effects.

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kShowroom = "showroom";

void BuildShowroom(pw::World& world);

}  // namespace scenes
