#!/usr/bin/env bash
# Runs a build tree's tests and prints a summary a person can read: per test
# binary (or script test) how many passed, failed and were skipped, each skip
# reason once, and the whole output of the failed tests only. The console
# output and every test's own output go to the log file it names. It also
# fails when the run left a file in the build tree, or in the temporary
# folder it gives the tests.
# Usage: run_ctest.sh BUILD_DIR [CTEST_ARGS...]
# Exits nonzero when a test failed or did not run, or when a file was left.
set -uo pipefail
build="$(cd "$1" && pwd)"
shift
label="$(basename "$build")"
out="$build/Testing"
mkdir -p "$out"
log="$out/test-run.log"
junit="$out/test-run.xml"
rm -f "$junit"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The tests get a temporary folder of their own, open to all as /tmp is
# (some tests drop to another user), so one that a test leaves is noticed.
testtmp="$work/tmp"
mkdir -p "$testtmp"
chmod 755 "$work" && chmod 1777 "$testtmp"
# The tree's files before the run, to tell what a test wrote into it.
tree_files() { find "$build" -path "$out" -prune -o -type f -print | sort; }
tree_files >"$work/files-before"
touch "$work/started"
sleep 1  # file times are compared to the second on some file systems

started=$SECONDS
TMPDIR="$testtmp" ctest --test-dir "$build" --no-tests=error --output-on-failure \
  --output-junit "$junit" "$@" >"$work/console" 2>&1
status=$?
seconds=$((SECONDS - started))
cp "$work/console" "$log"

if [ ! -s "$junit" ]; then
  tail -40 "$log"
  echo "$label: ctest gave no results (exit $status); its output is in $log"
  exit 1
fi

# The group of each test: its binary, or its own name for a test that runs
# a script (jq is installed by scripts/setup.sh).
ctest --test-dir "$build" --show-only=json-v1 2>/dev/null |
  jq -r '.tests[] | .name + "\t" + ((.command // [""])[0] | split("/") | last)' \
    >"$work/binaries" || : >"$work/binaries"

# Reads the JUnit file CTest writes (one <testcase> per test, its output in
# <system-out>), prints the summary and appends every test's output to the
# log. The console names what the JUnit file does not: a timeout, a crash.
awk -v label="$label" -v seconds="$seconds" -v logfile="$log" -F '\t' '
  function unescape(s) {
    gsub(/&lt;/, "<", s); gsub(/&gt;/, ">", s); gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "\047", s); gsub(/&amp;/, "\\&", s)
    return s
  }
  function attribute(line, key) {
    if (!match(line, " " key "=\"[^\"]*\"")) return ""
    return unescape(substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4))
  }
  function finish(    group, reason, n, lines, i) {
    group = name
    if (name in binary) {
      if (binary[name] ~ /^test_/) group = binary[name]
    } else if (!mapped) {
      sub(/\..*/, "", group)  # without the map (no jq): the gtest suite
    }
    groups[group] = 1
    if (state == "passed") {
      passed[group]++
    } else if (state == "skipped") {
      skipped[group]++
      # gtest writes "file:line: Skipped" and then the reason.
      reason = ""
      n = split(output, lines, "\n")
      for (i = 1; i < n; i++) {
        if (lines[i] ~ /: Skipped$/ && lines[i + 1] != "" && lines[i + 1] !~ /^\[/) {
          reason = lines[i + 1]
          break
        }
      }
      if (reason == "") reason = "no reason given"
      if (!(reason in skipCount)) skipOrder[++skipReasons] = reason
      skipCount[reason]++
      if (skipCount[reason] <= 3) skipNames[reason] = skipNames[reason] "\n    " name
    } else {
      failed[group]++
      failures[++failureCount] = "---- " name (group == name ? "" : " (" group ")") ": " \
                                 state "\n" output
    }
    total[state]++
    printf "==== %s: %s (%s s)\n%s\n", name, state, time, output >> logfile
  }
  FILENAME == ARGV[1] { binary[$1] = $2; mapped++; next }
  FILENAME == ARGV[2] {
    if (match($0, / \.+ *\*\*\*(Timeout|Exception.*[^ ]) +[0-9.]+ sec$/)) {
      verdict = substr($0, RSTART, RLENGTH)
      sub(/^ \.+ *\*\*\*/, "", verdict)
      sub(/ +[0-9.]+ sec$/, "", verdict)
      line = substr($0, 1, RSTART - 1)
      sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", line)
      console[line] = verdict
    }
    next
  }
  /^[ \t]*<testcase / {
    name = attribute($0, "name"); time = attribute($0, "time")
    state = attribute($0, "status") == "run" ? "passed" : "failed"
    output = ""; inOutput = 0
    next
  }
  /^[ \t]*<skipped / {
    message = attribute($0, "message")
    state = message ~ /^SKIP_/ ? "skipped" : "not run (" message ")"
    next
  }
  /^[ \t]*<failure / {
    message = attribute($0, "message")
    if (message == "" && name in console) message = console[name]
    state = message == "" ? "failed" : "failed (" message ")"
    next
  }
  /<system-out>/ {
    inOutput = 1
    sub(/.*<system-out>/, "")
  }
  inOutput {
    line = $0
    if (sub(/<\/system-out>.*/, "", line)) inOutput = 0
    output = output unescape(line) (inOutput ? "\n" : "")
    next
  }
  /^[ \t]*<\/testcase>/ { finish() }
  END {
    printf "%s: %d passed, %d failed, %d skipped in %d s\n", label, total["passed"],
           failureCount, total["skipped"], seconds
    n = 0
    width = 0
    for (g in groups) {
      sorted[++n] = g
      if (length(g) > width) width = length(g)
    }
    for (i = 2; i <= n; i++) {
      g = sorted[i]
      for (j = i - 1; j > 0 && sorted[j] > g; j--) sorted[j + 1] = sorted[j]
      sorted[j + 1] = g
    }
    for (i = 1; i <= n; i++) {
      g = sorted[i]
      line = sprintf("  %-" width "s  %4d passed", g, passed[g])
      if (failed[g]) line = line sprintf(", %d FAILED", failed[g])
      if (skipped[g]) line = line sprintf(", %d skipped", skipped[g])
      print line
    }
    for (i = 1; i <= skipReasons; i++) {
      r = skipOrder[i]
      more = skipCount[r] > 3 ? "\n    ..." : ""
      printf "skipped, %d test(s): %s%s%s\n", skipCount[r], r, skipNames[r], more
    }
    for (i = 1; i <= failureCount; i++) print failures[i]
    exit (failureCount > 0 ? 1 : 0)
  }
' "$work/binaries" "$work/console" "$junit" || status=1

# What the run left behind.
written="$( (comm -13 "$work/files-before" <(tree_files)
  find "$build" -path "$out" -prune -o -type f -newer "$work/started" -print) | sort -u)"
left="$(find "$testtmp" -mindepth 1 -maxdepth 1 -printf "%f\n")"
if [ -n "$written" ]; then
  echo "$label: the tests wrote into the build tree (a test works in a temporary folder):"
  sed 's/^/  /' <<<"$written"
  status=1
fi
if [ -n "$left" ]; then
  echo "$label: the tests left these in their temporary folder (a test removes what it makes):"
  sed 's/^/  /' <<<"$left"
  status=1
fi
echo "$label: the whole output is in $log"
exit "$status"
