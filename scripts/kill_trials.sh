#!/usr/bin/env bash
# Kills the game with SIGKILL at hundreds of random instants of each durable
# write (a settings save with a preference group, a purchase, a level's
# payout, a coin grant) and checks the data folder holds the state before
# or after it, never a part. CI runs a few trials of each; this runs many.
#
#   scripts/kill_trials.sh [TRIALS] [BUILD]   (default 300, build/release)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
trials="${1:-300}"
build="${2:-$root/build/release}"
for binary in test_persistence test_scenes; do
  if [[ ! -x "$build/tests/$binary" ]]; then
    echo "kill_trials: $build/tests/$binary is missing; build with -DPW_BUILD_TESTS=ON" >&2
    exit 2
  fi
done
export PW_KILL_TRIALS="$trials"
"$build/tests/test_persistence" --gtest_filter='KillAtARandomInstant.*' --gtest_brief=1
"$build/tests/test_scenes" --gtest_filter='Kinds/KillDuringAReward.*' --gtest_brief=1
