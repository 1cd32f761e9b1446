#pragma once
// The scene's sound controller with its music source, its pool of effect
// sources and the generated clips, wired to the two volume sliders.

#include "platform/core/world.hpp"

class SoundController;
namespace pw {
class Slider;
}

namespace scenes {

inline constexpr int kEffectSources = 4;

pw::Ref<SoundController> BuildSoundController(pw::World& world, pw::Ref<pw::Slider> musicSlider,
                                              pw::Ref<pw::Slider> effectsSlider);

// The "MissedSound" object the projectile plays on a miss.
void AddMissedSound(pw::World& world);

}  // namespace scenes
