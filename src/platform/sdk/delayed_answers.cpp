/*
 * Holds answers until their due time in unscaled seconds, then passes them to SdkCallbacks.
 * Release runs from a pump at the start of each frame.
 */
#include "platform/sdk/delayed_answers.hpp"

#include <algorithm>

#include "platform/core/world.hpp"
#include "platform/sdk/sdk_callbacks.hpp"

namespace pw {

DelayedAnswers::DelayedAnswers(World& world)
    : world_(world), callbacks_(world.Service<SdkCallbacks>()) {
    // The pump captures `this`, so this object must live as long as the world runs it.
    world.AddFrameStartPump([this] { Release(); });
}

void DelayedAnswers::After(double delaySeconds, std::weak_ptr<const void> target,
                           std::function<void()> answer) {
    const double now = world_.time().unscaledTime;
    // A negative delay counts as zero. The running number keeps answers with equal due times in
    // the order they were asked for.
    waiting_.push_back(
        {now + std::max(0.0, delaySeconds), nextOrder_++, std::move(target), std::move(answer)});
}

void DelayedAnswers::Release() {
    // The frame's start time; an answer due by then is posted now.
    const double now = world_.time().unscaledTime + 1e-9;
    // Sorting puts the due answers at the front, so they can be posted in order and erased as one
    // block.
    std::stable_sort(waiting_.begin(), waiting_.end(), [](const Waiting& a, const Waiting& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    std::size_t released = 0;
    while (released < waiting_.size() && waiting_[released].due <= now) {
        callbacks_.Post(std::move(waiting_[released].target), std::move(waiting_[released].answer));
        ++released;
    }
    waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(released));
}

}  // namespace pw
