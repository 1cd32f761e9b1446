#!/usr/bin/env bash
# The game in a real window under Xvfb: a screenshot of the showroom must
# show the sky at the top, a lit mesh in the middle and text on the title
# bar. Usage: render_smoke.sh PATH_TO_PELLWICK
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v xvfb-run >/dev/null || fail "xvfb-run is missing (scripts/setup.sh installs it)"
command -v convert >/dev/null || fail "ImageMagick's convert is missing"

LP_NUM_THREADS=2 ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' \
  "$game" --scene showroom --window 1280x720 --frames 60 --fixed-dt 0.0166667 --seed 1 \
  --screenshot "$work/shot.png" --data-dir "$work/data" 2>"$work/log" \
  || fail "the windowed run failed: $(tail -n 5 "$work/log")"
[ -s "$work/shot.png" ] || fail "no screenshot"
[ "$(convert "$work/shot.png" -format '%wx%h' info:)" = 1280x720 ] || fail "screenshot is not 1280x720"

# channel means (0..1) of a region: red green blue
rgb() { convert "$work/shot.png" -crop "$1" +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info:; }
read -r r g b <<<"$(rgb 200x20+540+2)"
awk -v r="$r" -v b="$b" 'BEGIN { exit !(b > r + 0.15 && b > 0.5) }' || fail "the top is not sky blue: $r $g $b"
read -r r g b <<<"$(rgb 20x20+630+290)"
awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN { exit !(r > g + 0.2 && r > b + 0.2) }' \
  || fail "no red lit box in the middle: $r $g $b"
# The title bar: dark panel with bright glyphs on it.
range="$(convert "$work/shot.png" -crop 400x50+60+25 +repage -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info:)"
read -r lo hi <<<"$range"
awk -v lo="$lo" -v hi="$hi" 'BEGIN { exit !(lo < 0.3 && hi > 0.8) }' || fail "no text on the title bar: $lo $hi"
echo "render smoke: sky, lit mesh and text all seen"
