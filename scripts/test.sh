#!/usr/bin/env bash
# Sets up, builds and runs every test twice: once optimized, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Warnings fail the build.
# Prints a short summary of each run and the whole output of failed tests
# only; build/NAME/build.log and build/NAME/Testing/test-run.log hold the rest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/release_tree.sh
source "$root/scripts/release_tree.sh"
# shellcheck source=scripts/build_progress.sh
source "$root/scripts/build_progress.sh"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

failed=()

# The build's output goes to its log, and only how far it is to the
# terminal; a failed build shows its errors.
quiet_build() {
  local build="$1"; shift
  if ! cmake --build "$build" "$@" 2>&1 | tee "$build/build.log" |
    show_build_progress "test: building $(basename "$build")"; then
    grep -E -A4 'error|warning:' "$build/build.log" | head -80 >&2
    echo "the build failed; its whole output is in $build/build.log" >&2
    exit 1
  fi
}

run_suite() {
  local name="$1"; shift
  local build="$root/build/$name"
  echo "== $name build ==" >&2
  # shellcheck disable=SC2046
  cmake -S "$root" -B "$build" $(new_tree_generator "$build") -DPW_WERROR=ON "$@" >/dev/null
  quiet_build "$build" -j "$jobs"
  echo "== $name tests ==" >&2
  bash "$root/scripts/run_ctest.sh" "$build" -j "$jobs" || failed+=("$name")
}

# Both builds name their tests alike: a name that differs changes from build
# to build.
same_test_names() {
  local names=()
  # The benchmarks' own checks (bench/CMakeLists.txt, "bench_*") come only with
  # the benchmarks, which the sanitizer build leaves out.
  for build in "$@"; do
    names+=("$(ctest --test-dir "$root/build/$build" -N | sed -n 's/^ *Test *#[0-9]*: //p' |
      grep -v '^bench_' | sort)")
  done
  if [ "${names[0]}" != "${names[1]}" ]; then
    echo "the $1 and $2 builds name their tests differently:" >&2
    diff <(echo "${names[0]}") <(echo "${names[1]}") | head -20 >&2
    failed+=("test names")
  else
    echo "test names: the $1 and $2 builds list the same $(wc -l <<<"${names[0]}") tests" >&2
  fi
}

# build/release, with the options scripts/play.sh configures it with too.
run_suite release "${release_options[@]}"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -DCMAKE_BUILD_TYPE=Debug -DPW_SANITIZE=ON -DPW_BUILD_TESTS=ON -DPW_BUILD_BENCH=OFF
same_test_names release sanitize
if [ ${#failed[@]} -ne 0 ]; then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "all tests passed" >&2
