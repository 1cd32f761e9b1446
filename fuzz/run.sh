#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, default 20) on a copy of its seed corpus, so new inputs do
# not land in the repository. Without clang it says so and succeeds: the fuzz
# run is an extra, not a requirement of the build. A crash fails the run and
# leaves its input in build/fuzz/artifacts/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${FUZZ_SECONDS:-20}"
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; skipping the fuzz targets" >&2
  exit 0
fi
build="$root/build/fuzz"
if ! cmake -S "$root/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null ||
   ! cmake --build "$build" -j "$(nproc)" >/dev/null; then
  echo "fuzz: the targets do not build with this clang (is libFuzzer, libclang-rt-dev, installed?); skipping" >&2
  exit 0
fi
mkdir -p "$build/artifacts"
for target in settings_file replay options request; do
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
