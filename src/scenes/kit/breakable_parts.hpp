#pragma once
// What turns a prop into a breakable object: the `destruction` component
// with its "Model", its pieces and its effect, the "Pickup" tag and the
// break sound. The four breakables are built with these.

#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"

class destruction;

namespace scenes {

// One pre-cut piece: a box of `size` at `position` (template axes). Its
// own -z, the axis the break pushes it along, is turned away from the
// object's centre and a little up, so the pieces scatter outwards.
struct ChunkSpec {
    pw::Vector3 position;
    pw::Vector3 size;
    pw::Color color;
};

// The looks of the break effect: a burst of small particles.
struct BurstSpec {
    pw::Vector3 position;  // template axes
    pw::Color color;
    int count = 24;
    float speed = 3.0f;  // m/s, most particles
    // A grey smoke that drifts up and fades (a TV's), as well.
    bool smoke = false;
};

// Makes `root` a breakable: tags it, adds `destruction` (no self-break),
// its audio source with `clip`, its pieces under "Chunks" (centred on
// `centre`) and its effect under "FX". `model` is the intact look that
// the break hides.
void MakeBreakable(pw::World& world, const pw::Ref<pw::SceneObject>& root,
                   const pw::Ref<pw::SceneObject>& model, const char* clip, pw::Vector3 centre,
                   const std::vector<ChunkSpec>& chunks, const BurstSpec& burst);

}  // namespace scenes
