#pragma once
// `DestroyRubble`: ends a debris effect. After `time` seconds it stops the
// first emitter of `particleEmitters`, waits `maxTime` seconds for the
// particles out to die, switches the second emitter off (if there is one)
// and removes its object. With no emitters it does nothing and the object
// stays (one log line).

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace pw {
class ParticleEmitter;
}

class DestroyRubble : public pw::Component {
  public:
    float maxTime = 3.0f;  // seconds from stopping the first emitter to the removal
    std::vector<pw::Ref<pw::ParticleEmitter>> particleEmitters;
    float time = 0.0f;  // seconds before the first emitter stops

  protected:
    void OnStart() override;

  private:
    pw::Routine Run();
};
