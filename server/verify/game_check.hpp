#pragma once
// The check a verifier runs on each queued run: the game's own code,
// replaying it headless.

#include "server/verify/worker.hpp"

namespace pw::server {

RunChecker GameRunCheck();

}  // namespace pw::server
