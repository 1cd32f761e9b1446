#!/usr/bin/env bash
# Drawing never touches the game: level 1 played by the player made of code
# with one seed, in a real window under Xvfb at the lowest and the highest
# graphics quality, ends in the same dump of the scene and the same outcome
# lines, and the log names the scale each drew at (or that a software
# rasteriser draws every quality at full size). Usage: graphics_replay.sh PATH_TO_PELLWICK
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs it)"
command -v sqlite3 >/dev/null || fail "sqlite3 is missing (scripts/setup.sh installs it)"
command -v jq >/dev/null || fail "jq is missing (scripts/setup.sh installs it)"

# quality: 1 low, 3 high (the settings panel's stored value)
for quality in 1 3; do
  data="$work/data$quality"
  "$game" --headless --frames 1 --data-dir "$data" 2>/dev/null || fail "the run to make a store failed"
  sqlite3 "$data/preferences.db" \
    "INSERT OR REPLACE INTO preferences VALUES ('Graphics', 'int', $quality), ('SlingShot', 'int', 1);" ||
    fail "the graphics setting could not be stored"
  LP_NUM_THREADS=2 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24 -noreset' \
    "$game" --scene 1_Arcade --window 1280x720 --fps 0 --frames 900 --fixed-dt 0.02 --seed 4 \
    --autoplay --data-dir "$data" --dump "$work/dump$quality.json" --verbose \
    2>"$work/err$quality" || fail "the windowed replay at quality $quality failed: $(tail -n 3 "$work/err$quality")"
  grep ' O ' "$work/err$quality" | sed 's/^\[frame [0-9]* t=[0-9.]*\] //' >"$work/outcome$quality"
  jq -S . "$work/dump$quality.json" >"$work/sorted$quality.json" || fail "no dump at quality $quality"
done
# A software rasteriser draws every quality at the window's size (and says so).
if grep -q 'rasterises in software: the scene is drawn at the window' "$work/err1"; then
  grep -q 'the scene at [0-9]* %' "$work/err1" && fail "the low quality drew below full size in software"
else
  grep -q 'the scene at 50 % of the window' "$work/err1" || fail "the low quality did not draw at half the size"
fi
grep -q 'the scene at 50 %' "$work/err3" && fail "the high quality drew at half the size"
[ "$(grep -c ' O flight: ' "$work/err3")" -ge 2 ] || fail "fewer than two throws: $(grep ' O ' "$work/err3" | tail -3)"
cmp -s "$work/outcome1" "$work/outcome3" ||
  fail "the outcome lines differ: $(diff "$work/outcome1" "$work/outcome3" | head -5)"
cmp -s "$work/sorted1.json" "$work/sorted3.json" ||
  fail "the dumps differ: $(diff "$work/sorted1.json" "$work/sorted3.json" | head -10)"
echo "graphics replay: the same game at the low and the high quality"
