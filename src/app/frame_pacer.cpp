#include "app/frame_pacer.hpp"

#include <algorithm>

namespace app {

Pacing ChoosePacing(const PacingRequest& request) {
    auto every = [](int perSecond) { return perSecond > 0 ? 1.0 / perSecond : 0.0; };
    if (request.headless) {
        if (request.fps) return {false, every(*request.fps)};
        return {false, request.fixedDt ? 0.0 : every(kHeadlessFramesPerSecond)};
    }
    // An explicit rate is the limiter's alone: vsync would hold a faster
    // rate to the display's.
    if (request.fps) return {false, every(*request.fps)};
    if (request.vsyncGranted) return {true, 0.0};
    return {false, every(request.refreshHz > 0 ? request.refreshHz : kDefaultRefreshHz)};
}

double WaitPeriod(const Pacing& pacing, int refreshHz, bool hidden, bool drawn) {
    if (hidden) return std::max(pacing.period, 1.0 / kHiddenFramesPerSecond);
    if (!drawn && pacing.useVsync) return 1.0 / (refreshHz > 0 ? refreshHz : kDefaultRefreshHz);
    return pacing.period;
}

double FrameLimiter::NextStart(double now) {
    if (period_ <= 0.0) return now;
    // `due_` is when the frame just done was due to start.
    double next = due_ ? *due_ + period_ : now + period_;
    if (now > next + period_) next = now;  // far behind: start afresh
    due_ = next;
    return std::max(now, next);
}

}  // namespace app
