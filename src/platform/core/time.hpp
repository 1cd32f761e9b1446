#pragma once
// The clocks of a run, as the world advances them frame by frame.

namespace pw {

struct Time {
    // The fixed physics step, seconds of scaled time.
    static constexpr float kFixedDeltaTime = 0.02f;
    // Frame times longer than this are cut to it (a stall never makes the
    // game jump further than a third of a second).
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;

    // Global time scale: 0 stops scaled time, physics and scaled waits.
    float timeScale = 1.0f;
    // This frame's duration: scaled (timeScale applied) and unscaled. During
    // physics-step hooks `deltaTime` reads as the fixed step.
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    // Seconds of scaled time since the run began, at this frame.
    double time = 0.0;
    // Seconds of unscaled time since the run began, at the start of this frame.
    double unscaledTime = 0.0;
    // Frames begun so far; the first frame is frame 0.
    long frameCount = -1;
    // True while physics-step hooks run.
    bool inPhysicsStep = false;
    // How far scaled time has run past the last physics step, as a fraction
    // of a step in [0, 1): where drawn poses lie between the last two steps.
    float physicsStepFraction = 0.0f;
};

}  // namespace pw
