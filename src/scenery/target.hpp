#pragma once
// `Target`: lets a mode controller pick one of the four canned motions of a
// target's carrier ("target_1" .. "target_4", states of the animator on the
// same object) and set how fast it plays.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pw {
class Animator;
}

class Target : public pw::Component {
  public:
    // The carrier plays at half speed until a mode controller says otherwise.
    static constexpr float kStartSpeed = 0.5f;
    static constexpr int kModeCount = 4;

    // Plays "target_<mode_id>" for 1..4; any other value is ignored.
    void SetTargetMode(int mode_id);
    void SetTargetSpeed(float newSpeed);

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    // The animator on this object, looked up on first need.
    pw::Animator* Carrier();

    pw::Ref<pw::Animator> thisAnimator;
};
