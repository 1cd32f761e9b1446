/*
 * Reads the stored sound volume and clamps it, so 1.4 plays as 1.
 */
#include "scenery/effect_volume.hpp"

#include <algorithm>

#include "persistence/io.hpp"

namespace scenery {

float EffectVolume() {
    const IO* io = IO::data.get();
    return io ? std::clamp(io->sound_volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace scenery
