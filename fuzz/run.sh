#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 20) on a copy of its seed corpus, so new inputs do
# not land in the repository. Without clang or libFuzzer it says so and
# succeeds: the fuzz run is an extra, not a requirement of the build; a
# target that does not build fails it. A crash fails the run and
# leaves its input in build/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipping the fuzz targets" >&2
  exit 0
fi
build="$root/build/fuzz"
mkdir -p "$build"
# Whether this clang can make a fuzzer at all (libFuzzer comes with
# libclang-rt-dev); when it can, a target that does not build is a fault of
# ours and fails the run rather than skipping every target.
probe="$build/probe.cpp"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$probe"
if ! clang++ -fsanitize=fuzzer "$probe" -o "$build/probe" 2>/dev/null; then
  echo "fuzz: this clang cannot build fuzzers (is libFuzzer, libclang-rt-dev, installed?); skipping" >&2
  exit 0
fi
if ! cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
   ! cmake --build "$build" -j "$(nproc)" >"$build/build.log" 2>&1; then
  tail -40 "$build/configure.log" "$build/build.log" 2>/dev/null >&2
  echo "fuzz: the fuzz targets do not build" >&2
  exit 1
fi
mkdir -p "$build/artifacts"
for target in settings_file replay options run_replay server_answers request; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" "$root/fuzz/corpus/$target" \
    2>"$build/$target.log" || { tail -40 "$build/$target.log" >&2; exit 1; }
  # One line a target; its whole output stays in build/fuzz/TARGET.log.
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$target.log")"
  echo "fuzz $target: ${runs:-?} inputs in ${seconds} s, no crash (log: $build/$target.log)" >&2
done
echo "fuzz: no crash found" >&2
