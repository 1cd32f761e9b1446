#pragma once
// `FireFade`: fades a fire or smoke effect out. `smokeDestroyTime` seconds
// after the start it begins to lower the alpha of the tint of the second
// material (index 1) of the particle emitter on its object by
// `destroySpeed` a second, down to 0. It never removes anything. An
// emitter without a second material is left alone (one log line).

#include "platform/core/component.hpp"
#include "platform/core/routine.hpp"

class FireFade : public pw::Component {
  public:
    // The material whose tint fades.
    static constexpr int kFadedMaterial = 1;

    float smokeDestroyTime = 6.0f;  // seconds before fading starts
    float destroySpeed = 0.05f;     // alpha lost per second

    bool fading() const { return destroyEnabled; }

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    pw::Routine StartFading();

    bool destroyEnabled = false;
    bool warned_ = false;
};
