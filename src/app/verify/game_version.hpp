#pragma once
// The game's version, as the build names it (the project's version): a run
// replay carries it, and a run is checked only by the version that played it.

namespace app {

const char* GameVersion();

}  // namespace app
