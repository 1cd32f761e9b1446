#pragma once
// `pellwick --verify-run FILE --leaderboard ID --score N`: checks one run
// replay and prints one outcome line, "run accepted: ..." or
// "run refused: REASON"; the exit status is 0 when accepted, 1 when not.
// With --verbose the replayed match's outcome lines go to stderr first.

#include <string>

#include "app/options.hpp"

namespace app {

// A replay file's text, read no further than one byte past the replay cap;
// false (with why) when it cannot be read.
bool ReadCapped(const std::string& path, std::string& text, std::string& problem);

int VerifyRunCommand(const Options& options);

}  // namespace app
