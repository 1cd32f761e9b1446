#pragma once
// Per-frame times of a benchmark's measured frames, reported as counters:
// the median ("p50"), the 99th percentile ("p99") and the longest frame, in
// the unit of the counter's suffix. A mean hides the frame that hitches; the
// 99th percentile shows it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace benchframes {

class FrameTimes {
  public:
    // Runs `frame` and keeps its wall time.
    template <class Frame>
    double Time(Frame&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        seconds_.push_back(seconds);
        return seconds;
    }

    // The `fraction` quantile by nearest rank (0.5: the median), in seconds.
    double Quantile(double fraction) const {
        if (seconds_.empty()) return 0.0;
        std::vector<double> sorted = seconds_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }

    // Sets "p50_<unit>", "p99_<unit>" and "max_<unit>"; `unit` "us" or "ms".
    void Report(benchmark::State& state, const std::string& unit) const {
        const double scale = unit == "ms" ? 1e3 : 1e6;
        state.counters["p50_" + unit] = Quantile(0.5) * scale;
        state.counters["p99_" + unit] = Quantile(0.99) * scale;
        state.counters["max_" + unit] = Quantile(1.0) * scale;
    }

  private:
    std::vector<double> seconds_;
};

}  // namespace benchframes
