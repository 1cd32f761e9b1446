#pragma once
// The effects volume the player chose (0..1), which every effect source
// of the scenery plays at: the settings record's, or full volume before
// the record exists.

namespace scenery {

float EffectVolume();

}  // namespace scenery
