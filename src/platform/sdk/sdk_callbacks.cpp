/*
 * Hands callbacks from the threads that post them to the thread that calls Drain, which the
 * constructor hooks into the start of the world's frame. Post, Drain and pending share one queue
 * under one mutex.
 */
#include "platform/sdk/sdk_callbacks.hpp"

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace pw {

SdkCallbacks::SdkCallbacks(World& world) : mainThread_(std::this_thread::get_id()) {
    world.AddFrameStartPump([this] { Drain(); });
}

void SdkCallbacks::Post(std::weak_ptr<const void> target, std::function<void()> callback) {
    if (!callback) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back({std::move(target), std::move(callback)});
}

int SdkCallbacks::Drain() {
    // Taking the whole queue in one swap releases the lock before callbacks run. A callback may
    // then call Post without locking the mutex twice.
    std::vector<Entry> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    int ran = 0;
    for (Entry& entry : batch) {
        // Keep the target alive while its callback runs.
        const std::shared_ptr<const void> target = entry.target.lock();
        if (!target) {
            Log::Info("sdk: a callback for an object that is gone was dropped");
            continue;
        }
        entry.callback();
        ++ran;
    }
    return ran;
}

std::size_t SdkCallbacks::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace pw
