#pragma once
// Watching a run: someone else's run replay played in a live world, as it
// was played (the run's starting state applied, its input events at its
// frame times), with a banner over it. The viewer's own pointer, keys and
// pad do nothing to the run; Escape or the pad's B stops watching. While it
// plays, the run-long record says "watching", so nothing of the run is the
// viewer's: no coins paid, no level unlocked, no best kept, no run recorded
// or submitted.

#include <cstdint>
#include <functional>
#include <string>

#include "app/verify/run_replay.hpp"

namespace pw {
class Input;
class World;
}  // namespace pw

namespace app {

struct WatchHooks {
    // At each frame's start: the viewer's own events of this frame go into
    // `own` (a scratch input, never the run's); false once the viewer's
    // window was closed.
    std::function<bool(double frameStart, pw::Input& own)> pumpOwn;
    // After each frame, with its time (to draw it and keep real time).
    std::function<void(double seconds)> afterFrame;
    // Frames of this length shown after the match's end, so that the
    // viewer sees its result; 0 ends at once.
    double lingerSeconds = 0.0;
};

struct WatchedRun {
    bool started = false;  // the run's scene was built
    bool ended = false;    // the match reached its result
    bool stopped = false;  // the viewer stopped it first
    std::int64_t score = 0;
    std::uint64_t frames = 0;
};

// `world` has its scenes registered and no scene yet; its preferences get
// the run's starting state (give it a store of its own). The "watching"
// flag is back as it was afterwards.
WatchedRun WatchRun(pw::World& world, const RunReplay& run, const std::string& banner,
                    WatchHooks hooks);

// "WATCHING: NAME, SCORE".
std::string WatchBanner(const std::string& name, const std::string& score);

}  // namespace app
