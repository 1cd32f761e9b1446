#pragma once
// The profile's countries and their flags, drawn in code from a few simple
// designs (bands, a Nordic cross, a centred cross, a disc).

#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/render/texture_store.hpp"

namespace scenes {

// The country names, in drop-down order.
const std::vector<std::string>& CountryNames();
// One flag picture per country, in the same order; made once per world.
const std::vector<pw::TextureId>& CountryFlags(pw::World& world);

}  // namespace scenes
