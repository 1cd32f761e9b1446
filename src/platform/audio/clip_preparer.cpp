/*
 * Calls samples() on the clips in list order on one worker thread; the destructor raises stop_,
 * which is read between clips, and then joins the worker.
 */
#include "platform/audio/clip_preparer.hpp"

namespace pw {

ClipPreparer::ClipPreparer(std::vector<ClipRef> clips) : clips_(std::move(clips)) {
    worker_ = std::thread([this] {
        for (const ClipRef& clip : clips_) {
            if (stop_.load(std::memory_order_relaxed)) return;
            if (clip) clip->samples();
        }
    });
}

ClipPreparer::~ClipPreparer() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

void ClipPreparer::Wait() {
    if (worker_.joinable()) worker_.join();
}

}  // namespace pw
