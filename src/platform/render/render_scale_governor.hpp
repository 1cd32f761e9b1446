#pragma once
// Picks the render scale under the Auto quality from what frames cost: a
// step down when, over a second, most frames take more than their share of
// the frame period, a step up when the frames have had room to spare for a
// while. The steps are far apart in cost and a raise is only tried when
// the step above is expected to fit with a margin; a raise that has to be
// taken back makes the next one wait twice as long, so the picture does
// not pump between two scales.
//
// A step down must pay: when the next second's frames cost nearly as much
// as before it (a renderer bound by something other than pixels, where
// stretching the smaller picture costs more than it saves), the scale goes
// back up and no step down is tried for a while (twice as long each time).
//
// Pure arithmetic on the times it is given, so it is tested without a clock
// or a GPU; the GL renderer feeds it each drawn frame.

#include <array>
#include <cstddef>
#include <vector>

namespace pw {

class RenderScaleGovernor {
  public:
    // The scales it moves between, largest first.
    static constexpr std::array<float, 5> kSteps{1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
    // The share of the frame period the renderer may take.
    static constexpr double kBudgetShare = 0.5;
    // A window of frames is judged once it spans this long and holds this many.
    static constexpr double kWindowSeconds = 1.0;
    static constexpr std::size_t kMinWindowFrames = 10;
    // A raise is tried when the step above is expected to cost at most this
    // share of the budget, in this many windows running (doubling after a
    // raise taken back within kFailedRaiseSeconds, up to kMaxRaiseWindows).
    static constexpr double kRaiseShare = 0.7;
    static constexpr int kRaiseWindows = 2;
    static constexpr int kMaxRaiseWindows = 32;
    static constexpr double kFailedRaiseSeconds = 5.0;
    // A step down that leaves more than this share of the cost is taken
    // back, and steps down wait kNoPaySeconds (doubling, up to kMaxNoPaySeconds).
    static constexpr double kMustLeave = 0.85;
    static constexpr double kNoPaySeconds = 30.0;
    static constexpr double kMaxNoPaySeconds = 480.0;

    // One drawn frame: when it started (seconds, any origin, rising), what
    // it cost to draw at the current scale, and the period it had.
    void AddFrame(double now, double cost, double period);
    float scale() const { return kSteps[step_]; }
    // Back to the full scale, judging afresh (the quality was switched to Auto).
    void Reset();

  private:
    void Judge(double now, double period);

    std::size_t step_ = 0;
    std::vector<double> costs_;
    double windowStart_ = 0.0;
    bool windowOpen_ = false;
    int roomyWindows_ = 0;
    int raiseWindows_ = kRaiseWindows;
    double lastRaise_ = -1e30;
    // The step down being checked: the step and the cost before it.
    bool checking_ = false;
    std::size_t checkedFrom_ = 0;
    double costBefore_ = 0.0;
    double noLowerUntil_ = -1e30;
    double noPayHold_ = kNoPaySeconds;
};

}  // namespace pw
