#!/usr/bin/env bash
# The build progress that play.sh shows in place of the compiler's output:
# sample build outputs in, the lines a player would see (not on a
# terminal: a line at each tenth) out.
# Usage: build_progress_test.sh PATH_TO_SCRIPTS
set -u
# shellcheck source=scripts/build_progress.sh
source "$1/build_progress.sh"
failures=0

# Each case: a name, the build's output, the progress lines expected.
check() {
  local name="$1" input="$2" expected got
  expected="$(printf '%b' "$3")"
  got="$(printf '%b' "$input" | show_build_progress "p:" 2>&1 >/dev/null)"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name: got [$got], expected [$expected]" >&2
    failures=$((failures + 1))
  fi
}

check "nothing to build" \
  "[ 50%] Built target a\n[100%] Built target pellwick\n" ""
check "make, a line per tenth from the first compile" \
  "[  3%] Built target a\n[  4%] Building CXX object a.o\n[  9%] Building CXX object b.o\n[ 12%] Building CXX object c.o\n[ 19%] Linking CXX static library x.a\n[ 57%] Building CXX object d.o\n[100%] Linking CXX executable pellwick\n[100%] Built target pellwick\n" \
  "p: 4%\np: 12%\np: 57%\np: 100%"
check "ninja counts" \
  "[1/4] Building CXX object a.o\n[2/4] Building CXX object b.o\n[4/4] Linking CXX executable pellwick\n" \
  "p: 25%\np: 50%\np: 100%"
check "compiler lines are not progress" \
  "[ 10%] Building CXX object a.o\nwarning: [ 90%] in a message\n  [ 95%] indented\n" "p: 10%"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "build progress: all checks passed"
