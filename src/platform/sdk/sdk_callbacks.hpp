#pragma once
// The one road by which advertising and game-services callbacks reach the
// game. A service may answer on any thread: it posts the callback here,
// together with a weak handle to the object the callback acts on, and the
// world runs every queued callback on the main thread at one fixed point of
// the frame (before the frame hooks). A callback whose target is gone by
// then is dropped with one log line, so no handler runs on a removed object.
// A world service: `world.Service<pw::SdkCallbacks>()`.

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pw {

class World;

class SdkCallbacks {
  public:
    explicit SdkCallbacks(World& world);

    // Queues `callback` for the next drain; safe from any thread.
    void Post(std::weak_ptr<const void> target, std::function<void()> callback);
    // Runs what was queued before this call, in posting order, on the
    // calling (main) thread. Callbacks posted meanwhile wait for the next
    // drain. Returns how many ran.
    int Drain();
    std::size_t pending() const;
    // The thread the world runs on (the one that made this service).
    std::thread::id mainThread() const { return mainThread_; }

  private:
    struct Entry {
        std::weak_ptr<const void> target;
        std::function<void()> callback;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> queue_;
    std::thread::id mainThread_;
};

}  // namespace pw
