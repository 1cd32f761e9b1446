#pragma once
// `pellwick --watch-run FILE [--watch-banner TEXT]`: plays one run replay in
// a window of its own (or headless), as it was played, with the banner over
// it, and quits when its match has ended (its result shown a moment) or
// when the viewer presses Escape or the pad's B, or closes the window (or
// after `--frames N`, with `--screenshot FILE` of the last frame). It
// reads and writes no data folder. It prints one outcome line, "watched
// run: BOARD score N" or "watching stopped", on stdout; the status is 0, or 1 when the
// file is not a run replay that can be played.

#include "app/options.hpp"

namespace app {

int WatchRunCommand(const Options& options);

}  // namespace app
