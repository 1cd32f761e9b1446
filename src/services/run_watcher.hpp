#pragma once
// Where a board entry's run is watched (a world service,
// `world.Service<RunWatcher>()`). This default one cannot watch; the
// runner puts in one that plays the run in a window of its own.

#include <string>

class RunWatcher {
  public:
    virtual ~RunWatcher() = default;
    // Starts watching the run replay `replay` under `banner`; false (with
    // why, fit to show) when it cannot.
    virtual bool Start(const std::string& replay, const std::string& banner, std::string& problem) {
        (void)replay;
        (void)banner;
        problem = "Watching runs is not available here.";
        return false;
    }
    // Whether a watch still plays (asked once a frame).
    virtual bool Watching() { return false; }
    virtual void Stop() {}
};
