#!/usr/bin/env bash
# The install: `cmake --install` into a temporary prefix gives the game, a
# desktop entry naming it, a 256 x 256 icon and valid AppStream metainfo, and
# the installed game runs headless from the prefix, away from the source tree.
# Usage: install_test.sh BUILD_DIR
set -u
build="$1"
work="$(mktemp -d)"
# `cmake --install` writes its manifest into the build tree; the test leaves
# the tree as it found it.
manifest="$build/install_manifest.txt"
if [ -e "$manifest" ]; then
  cp -p "$manifest" "$work/manifest.kept"
  trap 'mv -f "$work/manifest.kept" "$manifest"; rm -rf "$work"' EXIT
else
  trap 'rm -f "$manifest"; rm -rf "$work"' EXIT
fi
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
prefix="$work/prefix"
id=org.pellwick.Pellwick

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
  || { cat "$work/install.log" >&2; echo "FAIL: cmake --install failed" >&2; exit 1; }

[ -x "$prefix/bin/pellwick" ] || fail "no bin/pellwick"
desktop="$prefix/share/applications/$id.desktop"
grep -qx 'Exec=pellwick' "$desktop" || fail "the desktop entry does not run pellwick"
grep -qx "Icon=$id" "$desktop" || fail "the desktop entry names another icon"
grep -qx 'Categories=Game;ActionGame;' "$desktop" || fail "the desktop entry is not in Games"
icon="$prefix/share/icons/hicolor/256x256/apps/$id.png"
[ -s "$icon" ] || fail "no icon"
if command -v convert >/dev/null; then
  [ "$(convert "$icon" -format '%wx%h' info:)" = 256x256 ] || fail "the icon is not 256x256"
  # Transparent corners, an opaque middle.
  [ "$(convert "$icon" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || fail "the icon's corner is not clear"
  [ "$(convert "$icon" -format '%[fx:p{128,128}.a]' info:)" = 1 ] || fail "the icon's middle is not opaque"
fi
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -s "$metainfo" ] || fail "no metainfo"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$metainfo" >"$work/validate.log" 2>&1 \
    || fail "the metainfo does not validate: $(cat "$work/validate.log")"
else
  echo "install: appstreamcli is missing, the metainfo is not validated" >&2
fi

# The installed game, started from elsewhere with a fresh home.
mkdir -p "$work/elsewhere"
(cd "$work/elsewhere" && env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work/home" \
  pellwick --headless --frames 5 --fixed-dt 0.02 --scene range >"$work/out" 2>"$work/err") \
  || fail "the installed game did not run: $(cat "$work/err")"
[ -s "$work/home/.local/share/pellwick/gameData.dat" ] || fail "the installed game saved nothing in its data folder"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "install: all checks passed"
