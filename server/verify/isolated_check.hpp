#pragma once
// A check run in a child process of its own, one per run: a replay that
// crashes the game's code, or plays on past the time limit, is refused
// instead of taking the verifier down with it (and, left pending, every
// verifier after it).

#include <chrono>

#include "server/verify/worker.hpp"

namespace pw::server {

RunChecker IsolatedCheck(RunChecker check, std::chrono::seconds limit);

}  // namespace pw::server
