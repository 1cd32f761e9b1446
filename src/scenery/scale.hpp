#pragma once
// `Scale`: resizes a whole particle effect. The first `UpdateScale()`
// captures each emitter's particle sizes, its three start velocities and
// its object's local scale; every call then sets them to the captured
// values × `scale`, so repeated calls do not compound and a new factor
// replaces the old one. Emitters added to the list after the capture are
// left alone; missing ones are skipped.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class ParticleEmitter;
}

class Scale : public pw::Component {
  public:
    std::vector<pw::Ref<pw::ParticleEmitter>> particleEmitters;
    float scale = 1.0f;

    Scale();

    void UpdateScale();

  private:
    void Capture();

    std::vector<float> minsize, maxsize;
    std::vector<pw::Vector3> worldvelocity, localvelocity, rndvelocity;
    std::vector<pw::Vector3> scaleBackUp;
    bool firstUpdate = true;
};
