#include "app/frame_rest.hpp"

#include "platform/core/world.hpp"

namespace app {

bool FrameRest::ShouldDraw(pw::World& world, const RestSignals& signals) {
    now_ = world.time().unscaledTime;
    captured_ = false;
    const pw::Input& input = world.input();
    if (input.eventCount() != lastEvents_ || input.AnythingHeld()) lastAttended_ = now_;
    lastEvents_ = input.eventCount();
    if (signals.screenLost) lost_ = true;
    if (signals.hidden) {
        // Whatever was shown is gone by the time the window comes back.
        lost_ = true;
        return false;
    }
    if (!enabled_) return true;
    picture_.Capture(world);
    captured_ = true;
    if (lost_) return true;
    if (picture_.SameAsKept()) return false;
    const bool unattended = now_ - lastAttended_ >= kIdleAfterSeconds;
    // A small allowance keeps a frame that is due on the idle rate from
    // waiting a whole frame more for rounding.
    constexpr double kIdlePeriod = 1.0 / kIdleFramesPerSecond - 1e-4;
    return !unattended || now_ - lastDrawn_ >= kIdlePeriod;
}

void FrameRest::Drawn() {
    lastDrawn_ = now_;
    // A frame drawn with resting off leaves nothing to compare the next with.
    lost_ = !captured_;
    if (captured_) picture_.Keep();
}

}  // namespace app
