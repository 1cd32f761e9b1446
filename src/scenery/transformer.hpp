#pragma once
// `Transformer`: eases its object's position, rotation and scale towards
// targets on request, one physics step at a time.
//
// The three channels (move, rotation, scale) run independently, each with
// its own duration and start delay, along an ease-out quarter sine. The scale
// channel can also pulse: grow to a target, hold there, shrink back, a given
// number of times or without end. The mode controllers use it for pop-ups,
// bonus icons, lamps, sector sprites and the target's growth; on an interface
// element the move works on its anchored position instead of the world one.
//
// Every channel advances only in physics steps, so durations and delays are
// scaled game time and nothing moves while the time scale is zero.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class Transformer : public pw::Component {
  public:
    // Moves from where the object is now to `targetPos` (world space; for an
    // interface element its anchored position, z ignored) over `time`
    // seconds after `delay`. A call during a running move restarts it from
    // the present position.
    void MoveTo(pw::Vector3 targetPos, float time, float delay);
    // Turns the world rotation by `rotAngle` Euler degrees over `time`
    // seconds after `delay`. Ignored while a rotation is running.
    void RotateAdd(pw::Vector3 rotAngle, float time, float delay);
    // Scales from the present local scale to `targetScale` over `time`
    // seconds after `delay`, then stops; with `pingPong` it bounces between
    // the two without end.
    void ScaleTo(pw::Vector3 targetScale, float time, bool pingPong, float delay);
    // Pulses from the present local scale to `targetScale` and back: each
    // pulse is `time` seconds of movement (half up, half down) with a hold of
    // `freezeTime` at the target. `count` pulses, then it rests at the start
    // scale; −1 pulses without end; 0 goes to the target, holds and stays.
    void ScalePunch(pw::Vector3 targetScale, float time, int count, float freezeTime, float delay);

    // Whether each channel is still active (delaying, running or holding).
    bool moving() const { return needMove; }
    bool rotating() const { return needRotate; }
    bool scaling() const { return needScale; }

  protected:
    void OnPhysicsStep() override;

  private:
    // The ease-out fraction for `elapsed` of `duration`: a quarter sine in
    // single precision, negative for a negative elapsed time.
    static float Eased(float elapsed, float duration);

    void StepMove(float dt);
    void StepRotation(float dt);
    void StepScale(float dt);

    // The position a move starts from: the anchored position (z = 0) of an
    // interface element, else the world position.
    pw::Vector3 CurrentPosition() const;
    void ApplyPosition(pw::Vector3 p);

    float p_lerpTime = 0.0f;         // duration of the move
    float r_lerpTime = 0.0f;         // duration of the rotation
    float s_lerpTime = 0.0f;         // duration of one scale leg (one way)
    float p_currentLerpTime = 0.0f;  // time into the move
    float r_currentLerpTime = 0.0f;  // time into the rotation
    float s_currentLerpTime = 0.0f;  // time into the scale leg; counts down in reverse
    float p_delay = 0.0f;
    float r_delay = 0.0f;
    float s_delay = 0.0f;
    float p_delay_timer = 0.0f;  // delay time accumulated so far, per channel
    float r_delay_timer = 0.0f;
    float s_delay_timer = 0.0f;
    bool needMove = false;
    bool needRotate = false;
    bool needScale = false;
    bool reverse = false;   // the scale leg runs from the target back to the start
    bool pingPong = false;  // the scale channel bounces without end
    pw::Vector3 fromPos{};
    pw::Vector3 toPos{};
    pw::Vector3 fromScale{};
    pw::Vector3 toScale{};
    int s_Count = 0;         // pulses to run: −1 endless, 0 stop at the target
    int s_currentCount = 0;  // pulses completed (returns to the start scale)
    pw::Quaternion fromRot{};
    pw::Quaternion toRot{};
    float f_time = 0.0f;         // hold at the target scale in each pulse, s
    float f_currentTime = 0.0f;  // hold time used in the current pulse
};
