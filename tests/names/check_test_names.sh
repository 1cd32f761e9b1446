#!/usr/bin/env bash
# Every test's name reads the same on every build and every run: a
# parameterized test whose parameter has no printer is listed with a dump of
# its bytes (pointers among them), which changes with each build and each
# run. Lists each test binary's tests twice and fails on a byte dump, on an
# address, on two lists that differ, and on two tests CTest would name alike.
# Usage: check_test_names.sh TEST_BINARY...
set -u
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# gtest's list ("Suite." then "  Test  # GetParam() = value") as the names
# CTest gives the tests: a numbered case takes its printed value as its name.
ctest_names() {
  awk '
    /^[^ ]/ { suite = $1; next }
    /^  / {
      line = substr($0, 3)
      if (match(line, /\/[0-9]+  # GetParam\(\) = /)) {
        line = substr(line, 1, RSTART) substr(line, RSTART + RLENGTH)
      } else {
        sub(/  #.*/, "", line)
      }
      print suite line
    }'
}

for binary in "$@"; do
  name="$(basename "$binary")"
  if ! first="$("$binary" --gtest_list_tests 2>&1)"; then
    fail "$name does not list its tests: $first"
    continue
  fi
  second="$("$binary" --gtest_list_tests 2>&1)"
  dumps="$(grep -E -- '-byte object <|0x[0-9a-fA-F]+ pointing to' <<<"$first")"
  if [ -n "$dumps" ]; then
    fail "$name: these parameters print as raw bytes or addresses; give their type a PrintTo:"
    awk '/^[^ ]/ { suite = $1 }
         /-byte object <|0x[0-9a-fA-F]+ pointing to/ {
           if (++n <= 10) { line = substr($0, 3); sub(/  #.*/, "", line); print "  " suite line }
         }
         END { if (n > 10) print "  ... and " n - 10 " more" }' <<<"$first" >&2
  fi
  if [ "$first" != "$second" ]; then
    fail "$name: two listings name the tests differently:"
    diff <(echo "$first") <(echo "$second") | head -20 >&2
  fi
  twice="$(ctest_names <<<"$first" | sort | uniq -d)"
  if [ -n "$twice" ]; then
    fail "$name: cases that print alike get one CTest name; print what tells them apart:"
    sed 's/^/  /' <<<"$twice" >&2
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "test names: $# test binaries list stable, readable, distinct names"
