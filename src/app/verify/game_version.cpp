/*
 * Hands out the build's PW_GAME_VERSION macro as an ordinary string.
 */
#include "app/verify/game_version.hpp"

#ifndef PW_GAME_VERSION
#error "the build defines PW_GAME_VERSION (src/CMakeLists.txt)"
#endif

namespace app {

const char* GameVersion() {
    return PW_GAME_VERSION;
}

}  // namespace app
