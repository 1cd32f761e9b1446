#pragma once
// How the game loop waits between frames.
//
// A window is paced to its display: by the swap when the driver grants
// vsync, otherwise by a sleeping limiter at the display's refresh rate (60
// when unknown). `--fps N` sets the limiter's rate instead (0: no pacing at
// all, for benchmarks). A headless run paces itself to 60 frames a second in
// real time, except with `--fixed-dt`, when it simulates as fast as it can.
//
// The arithmetic lives apart from the clock so it can be tested without
// sleeping: the limiter is told the time and answers when the next frame
// may start.

#include <optional>

namespace app {

// The display rate assumed when the display does not report one.
constexpr int kDefaultRefreshHz = 60;
// The pace of a headless run in real time.
constexpr int kHeadlessFramesPerSecond = 60;
// The pace of a hidden or minimised window: it draws nothing, and play is
// paused, so a few frames a second keep it answering its events.
constexpr int kHiddenFramesPerSecond = 10;

struct PacingRequest {
    bool headless = false;
    bool fixedDt = false;
    std::optional<int> fps;  // --fps: 0 = uncapped
    bool vsyncGranted = false;
    int refreshHz = 0;  // 0 when unknown
};

struct Pacing {
    bool useVsync = false;  // keep the swap interval at one refresh
    double period = 0.0;    // seconds between frame starts for the limiter; 0 = none
};

Pacing ChoosePacing(const PacingRequest& request);

// The limiter's period for the next frame of a window paced by `pacing`.
// A hidden window ticks at the hidden rate (or the asked one, when slower).
// A frame that was not drawn has no swap to wait on, so under vsync it
// waits for the display's refresh (`refreshHz`, 0 when unknown) instead.
double WaitPeriod(const Pacing& pacing, int refreshHz, bool hidden, bool drawn);

// Keeps frame starts at least `period` apart on an even cadence: each frame
// is due one period after the previous one was due, so short oversleeps do
// not add up. A loop that falls behind by more than a whole period starts
// afresh from now instead of rushing frames to catch up.
class FrameLimiter {
  public:
    explicit FrameLimiter(double period) : period_(period) {}
    // Called when a frame has been done at time `now` (seconds, any
    // origin); returns the time the next frame may start, never before `now`.
    double NextStart(double now);
    double period() const { return period_; }
    // The cadence goes on from the last due frame at the new period.
    void SetPeriod(double period) { period_ = period; }

  private:
    double period_;
    std::optional<double> due_;  // when the last frame handed out was due
};

}  // namespace app
