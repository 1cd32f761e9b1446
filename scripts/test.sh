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
  local name="$1"; shift
  local build="$root/build/$name"
  echo "== $name build ==" >&2
  cmake -S "$root" -B "$build" -DPW_WERROR=ON "$@" >/dev/null
  cmake --build "$build" -j "$jobs"
  echo "== $name tests ==" >&2
  ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
}

# build/release, with the options scripts/play.sh configures it with too.
run_suite release "${release_options[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DPW_SANITIZE=ON -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=OFF
echo "all tests passed" >&2
