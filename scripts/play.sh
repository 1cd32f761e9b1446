#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, for example
#   scripts/play.sh --headless --frames 600
# The build shows how far it is, not the compiler's output, unless it fails;
# -v (first argument) shows all of it. The game is built in the optimized
# tree that scripts/test.sh uses too (build/release), so the two commands
# build it once between them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/release_tree.sh
source "$root/scripts/release_tree.sh"
# shellcheck source=scripts/build_progress.sh
source "$root/scripts/build_progress.sh"
verbose=0
if [ "${1:-}" = "-v" ]; then
  verbose=1
  shift
fi
build="$release_tree"
mkdir -p "$build"
log="$build/play-build-output.txt"

failed() {
  cat "$log" >&2
  echo "play: '$*' failed" >&2
  exit 1
}

# Runs a step quietly, keeping its output for when it fails.
step() {
  if [ "$verbose" -eq 1 ]; then
    "$@"
  elif ! "$@" >"$log" 2>&1; then
    failed "$@"
  fi
}

# Set up and configure once; a configured tree reconfigures itself from the
# build step when CMake files change, and keeps the options it was given.
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "play: first run: installing what is missing, then building the game (a minute or two)" >&2
  step bash "$root/scripts/setup.sh"
  echo "play: configuring $build" >&2
  # shellcheck disable=SC2046
  step cmake -S "$root" -B "$build" $(new_tree_generator "$build") "${release_options[@]}"
fi
build_command=(cmake --build "$build" --target pellwick -j "$(nproc)")
if [ "$verbose" -eq 1 ]; then
  "${build_command[@]}"
elif ! "${build_command[@]}" 2>&1 | tee "$log" | show_build_progress "play: building the game"; then
  failed "${build_command[@]}"
fi
exec "$build/pellwick" "$@"
