#pragma once
// `pellwick --verify-run FILE --leaderboard ID --score N`: checks one run
// replay and prints one outcome line, "run accepted: ..." or
// "run refused: REASON"; the exit status is 0 when accepted, 1 when not.
// With --verbose the replayed match's outcome lines go to stderr first.

#include "app/options.hpp"

namespace app {

int VerifyRunCommand(const Options& options);

}  // namespace app
