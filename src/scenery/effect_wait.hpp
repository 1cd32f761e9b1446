#pragma once
// A routine's wait of `seconds` of scaled time; a wait of zero or less (or
// not a number) still yields until the next frame, so an endless routine
// never spins within one frame.

#include <cmath>

#include "platform/core/routine.hpp"

namespace scenery {

inline pw::Routine::Wait WaitKind(float seconds) {
    return std::isfinite(seconds) && seconds > 0.0f ? pw::Routine::Wait::Seconds
                                                    : pw::Routine::Wait::NextFrame;
}

// co_await scenery::Wait(t)
struct Wait {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(pw::Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind(seconds);
        p.seconds = seconds;
        p.armed = false;
    }
    void await_resume() const noexcept {}
};

}  // namespace scenery
