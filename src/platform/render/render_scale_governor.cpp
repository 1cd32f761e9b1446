#include "platform/render/render_scale_governor.hpp"

#include <algorithm>

namespace pw {
namespace {

// A frame's cost grows with the pixels drawn: the square of the scale.
double Predicted(double cost, float from, float to) {
    const double ratio = static_cast<double>(to) / from;
    return cost * ratio * ratio;
}

}  // namespace

void RenderScaleGovernor::Reset() {
    *this = RenderScaleGovernor{};
}

void RenderScaleGovernor::AddFrame(double now, double cost, double period) {
    if (!windowOpen_) {
        windowOpen_ = true;
        windowStart_ = now;
        costs_.clear();
    }
    costs_.push_back(cost);
    if (now - windowStart_ >= kWindowSeconds && costs_.size() >= kMinWindowFrames)
        Judge(now, period);
}

void RenderScaleGovernor::Judge(double now, double period) {
    windowOpen_ = false;
    // Three frames in four: a lone slow frame (a load, a hitch) moves nothing.
    const auto at = costs_.begin() + static_cast<std::ptrdiff_t>(costs_.size() * 3 / 4);
    std::nth_element(costs_.begin(), at, costs_.end());
    const double typical = *at;
    const double budget = period * kBudgetShare;
    const float now_scale = scale();

    if (checking_) {
        checking_ = false;
        if (typical > costBefore_ * kMustLeave) {
            step_ = checkedFrom_;
            noLowerUntil_ = now + noPayHold_;
            noPayHold_ = std::min(noPayHold_ * 2.0, kMaxNoPaySeconds);
            roomyWindows_ = 0;
            return;
        }
    }
    if (typical > budget) {
        roomyWindows_ = 0;
        if (step_ + 1 >= kSteps.size() || now < noLowerUntil_) return;
        checking_ = true;
        checkedFrom_ = step_;
        costBefore_ = typical;
        // At least one step, more when the cost is far over: the largest
        // scale expected to fit, so a heavy scene settles within a second or two.
        std::size_t next = step_ + 1;
        while (next + 1 < kSteps.size() && Predicted(typical, now_scale, kSteps[next]) > budget)
            ++next;
        step_ = next;
        if (now - lastRaise_ <= kFailedRaiseSeconds)
            raiseWindows_ = std::min(raiseWindows_ * 2, kMaxRaiseWindows);
        return;
    }
    if (step_ == 0) return;
    if (Predicted(typical, now_scale, kSteps[step_ - 1]) > budget * kRaiseShare) {
        roomyWindows_ = 0;
        return;
    }
    if (++roomyWindows_ < raiseWindows_) return;
    roomyWindows_ = 0;
    --step_;
    lastRaise_ = now;
}

}  // namespace pw
