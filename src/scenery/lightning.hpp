#pragma once
// `Lightning`: the storm of a rainy scene. While enabled, one endless
// routine waits a dark pause, switches the flash (`lightning`) on, plays a
// random clip of `Thunder` on its object's audio source a little later
// (at the effects volume), keeps the flash a moment longer and switches it
// off again. All waits are scaled time: the storm stands still while the
// game is paused. Disabling it stops the routine and puts the flash out;
// enabling it starts one fresh routine. No clips or no audio source: the
// flashes come without thunder. A minimum above its maximum is taken as
// the range between the two.

#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/routine.hpp"

class Lightning : public pw::Component {
  public:
    float lightningOffMin = 5.0f;  // seconds of dark before a flash
    float lightningOffMax = 30.0f;
    float lightningOnMin = 0.05f;  // seconds lit after the thunder starts
    float lightningOnMax = 0.1f;
    float soundDelayMin = 0.25f;  // seconds from the flash to the thunder
    float soundDelayMax = 2.0f;
    pw::Ref<pw::SceneObject> lightning;
    std::vector<pw::ClipRef> Thunder;

    // Flashes and thunder claps since the scene began (tests, the log).
    int flashes() const { return flashes_; }
    int thunders() const { return thunders_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    pw::Routine Storm();
    void SetFlash(bool on);
    void PlayThunder();

    int flashes_ = 0;
    int thunders_ = 0;
};
