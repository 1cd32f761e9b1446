#!/usr/bin/env bash
# Sets up, builds and runs every test twice: once optimized, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings fail the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/release_tree.sh
source "$root/scripts/release_tree.sh"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

run_suite() {
  local name="$1" build="$2"
  shift 2
  echo "== $name build ==" >&2
  cmake -S "$root" -B "$build" "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $name tests ==" >&2
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
}

# The optimized tree is the one scripts/play.sh builds the game in.
run_suite release "$release_tree" "${release_options[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize "$root/build/sanitize" \
  -DCMAKE_BUILD_TYPE=Debug -DPW_SANITIZE=ON -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=OFF -DPW_WERROR=ON
echo "all tests passed" >&2
