#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, for example
#   scripts/play.sh --headless --frames 600
# The build prints nothing unless it fails; -v (first argument) shows it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
verbose=0
if [ "${1:-}" = "-v" ]; then
  verbose=1
  shift
fi
build="$root/build/play"
log="$build/build-output.txt"
mkdir -p "$build"

# Runs a build step quietly, keeping its output for when it fails.
step() {
  if [ "$verbose" -eq 1 ]; then
    "$@"
  elif ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "play: '$*' failed" >&2
    exit 1
  fi
}

# Set up and configure once; a configured tree reconfigures itself from the
# build step when CMake files change.
if [ ! -f "$build/CMakeCache.txt" ]; then
  step bash "$root/scripts/setup.sh"
  step cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPW_BUILD_TESTS=OFF -DPW_BUILD_BENCH=OFF
fi
step cmake --build "$build" --target pellwick -j "$(nproc)"
exec "$build/pellwick" "$@"
