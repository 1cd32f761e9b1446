#pragma once
// `Move`: drifts an effect towards `target` (each frame by frame time ×
// `speed` of the remaining distance, at most all of it) and, after
// `smokeDestroyTime` seconds, fades its own emitter's tint by
// `destroySpeed` and `smokeStem`'s by `destroySpeedStem` a second, each
// only while still above 0. Once its own alpha has gone below 0 the effect
// is over: the copy of the effect it belongs to is removed — its nearest
// `EffectRoot` (or, without one, its own object), never anything above.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

namespace pw {
class ParticleEmitter;
}

class Move : public pw::Component {
  public:
    // The material whose tint fades, on both emitters.
    static constexpr int kFadedMaterial = 0;

    pw::Ref<pw::SceneObject> target;  // its position is what the effect drifts to
    float speed = 0.0f;               // fraction of the remaining distance per second
    float smokeDestroyTime = 0.0f;    // seconds before fading starts
    pw::Ref<pw::ParticleEmitter> smokeStem;
    float destroySpeed = 0.0f;      // alpha per second, own emitter
    float destroySpeedStem = 0.0f;  // alpha per second, smokeStem

    bool fading() const { return destroyEnabled; }

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    pw::Routine StartFading();
    void Fade(float dt);
    // The object the end of the effect removes.
    pw::SceneObject& EffectCopy();

    bool destroyEnabled = false;
};
