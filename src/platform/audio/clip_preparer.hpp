#pragma once
// Makes on-demand clips on a worker thread, ahead of their first play, so
// the main thread never stops a frame to make one (a music track takes tens
// of milliseconds). A clip the game plays before the worker reached it is
// made by whoever asks first, once. Dropping the preparer stops it after the
// clip it is making and waits for that one.

#include <atomic>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.hpp"

namespace pw {

class ClipPreparer {
  public:
    explicit ClipPreparer(std::vector<ClipRef> clips);
    ~ClipPreparer();
    ClipPreparer(const ClipPreparer&) = delete;
    ClipPreparer& operator=(const ClipPreparer&) = delete;

    // Waits until every clip is made.
    void Wait();

  private:
    std::vector<ClipRef> clips_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace pw
