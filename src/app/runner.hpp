#pragma once
// The game loop: sets up the data folder, the log, the preference store and
// the random generator, builds the first scene and runs frames until the
// player quits or the requested number of frames has passed.

#include "app/options.hpp"

namespace app {

// Runs the game as the options say; returns the process's exit status.
int Run(const Options& options);

}  // namespace app
