#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, for example
#   scripts/play.sh --headless --frames 600
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build/play"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target pellwick -j "$(nproc)"
exec "$build/pellwick" "$@"
