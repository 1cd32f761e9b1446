#!/usr/bin/env bash
# The runner end to end: pellwick run headless as a player or CI would.
# Usage: cli_test.sh PATH_TO_PELLWICK
set -u
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Unknown and malformed options: a usage line and status 2.
for args in "--bogus" "--frames" "--frames -1" "--frames ten" "--fixed-dt 0" "--fixed-dt nan" \
            "--seed x" "--headless=yes" "--scene" "--fps -1" "--fps x" "--fps 2.5" "--fps"; do
  # shellcheck disable=SC2086
  "$game" $args >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "'$args' exited $status, not 2"
  grep -q '^usage: pellwick' "$work/err" || fail "'$args' printed no usage line"
done
"$game" --headless --scene NoSuchScene --frames 1 --data-dir "$work/x" 2>/dev/null
[ $? -eq 2 ] || fail "an unknown scene should exit with status 2"

# A window asked for where there is no display: status 1, a message naming --headless.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 2 --data-dir "$work/nodisplay" \
  >/dev/null 2>"$work/err"
[ $? -eq 1 ] || fail "a window with no display should exit with status 1"
grep -q -- '--headless' "$work/err" || fail "the no-display message does not name --headless"

# The scene list, with list positions.
"$game" --list-scenes >"$work/scenes" || fail "--list-scenes failed"
head -n 1 "$work/scenes" | grep -qx '0 Splash' || fail "position 0 is not the splash: $(head -n 1 "$work/scenes")"
grep -qx '1 0_Menu' "$work/scenes" || fail "no 0_Menu at 1"
grep -qx '4 3_DistanceKing' "$work/scenes" || fail "no 3_DistanceKing at 4"

# Ten frames leave a 166-byte save file and a preference database.
data="$work/data"
"$game" --headless --frames 10 --fixed-dt 0.02 --seed 7 --data-dir "$data" 2>"$work/log1" || fail "a 10-frame run failed"
[ "$(stat -c %s "$data/gameData.dat" 2>/dev/null)" = 166 ] || fail "gameData.dat is not 166 bytes"
[ -s "$data/preferences.db" ] || fail "no preference database"
[ -s "$data/pellwick.log" ] || fail "no log file"
grep -q '^\[frame [0-9]* t=[0-9.]*\] I ' "$data/pellwick.log" || fail "log lines carry no frame stamp"
# The terminal shows warnings, outcomes and errors only; --verbose adds the detail.
grep -q '\] I ' "$work/log1" && fail "information lines on the terminal: $(grep -m1 '\] I ' "$work/log1")"
"$game" --headless --frames 2 --fixed-dt 0.02 --verbose --data-dir "$data" 2>"$work/verbose" \
  || fail "a --verbose run failed"
grep -q '\] I random seed' "$work/verbose" || fail "--verbose shows no information lines"
# Each run starts a fresh log and keeps the previous one beside it.
[ -s "$data/pellwick.log.1" ] || fail "the previous run's log was not kept as pellwick.log.1"

# A headless run without --frames goes on until a signal, then quits the
# normal way: status 0, the save written, the quit line logged. A second
# Ctrl+C right after the first (while it saves) changes nothing.
for sig in INT TERM HUP INT-INT; do
  sigdata="$work/sig-$sig"
  "$game" --headless --data-dir "$sigdata" 2>/dev/null &
  pid=$!
  for _ in $(seq 100); do grep -q 'scene ' "$sigdata/pellwick.log" 2>/dev/null && break; sleep 0.05; done
  if [ "$sig" = INT-INT ]; then
    kill -INT "$pid"
    kill -INT "$pid" 2>/dev/null
  else
    kill -"$sig" "$pid"
  fi
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "SIG$sig ended the run with status $status"
  [ "$(stat -c %s "$sigdata/gameData.dat" 2>/dev/null)" = 166 ] || fail "SIG$sig: no save at quit"
  grep -q '\] I quit$' "$sigdata/pellwick.log" || fail "SIG$sig: the run did not take the quit path"
done

# A save file from another standard writer (full library display name) is
# read and written back with the same values at quit.
lib="Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
foreign="$work/foreign"
mkdir -p "$foreign"
{
  head -c 22 "$data/gameData.dat"
  printf "\\x$(printf %02x ${#lib})%s" "$lib"
  head -c 141 "$data/gameData.dat" | tail -c +39
  printf '\x00\x00\x80\x40'  # sensivity 4.0
  printf '\x00\x00\x00\x3f'  # music 0.5
  printf '\x00\x00\x40\x3f'  # sound 0.75
  printf '\x2a\x00\x00\x00'  # bs_arcade 42
  printf '\x07\x00\x00\x00'  # bs_time 7
  printf '\x00\x00\x20\x41'  # bs_distance 10.0
  printf '\x0b'
} >"$foreign/gameData.dat"
"$game" --headless --frames 3 --data-dir "$foreign" 2>"$work/log2" || fail "run on the foreign file failed"
grep -q ' E ' "$work/log2" && fail "the foreign file was refused: $(grep ' E ' "$work/log2")"
[ "$(stat -c %s "$foreign/gameData.dat")" = 166 ] || fail "the rewritten file is not 166 bytes"
got="$(tail -c 25 "$foreign/gameData.dat" | od -An -tx1 | tr -d ' \n')"
[ "$got" = "000080400000003f0000403f2a00000007000000000020410b" ] || fail "values not written back unchanged: $got"

# A corrupt preference database is moved aside, not deleted.
bad="$work/bad"
mkdir -p "$bad"
printf 'this is not a database' >"$bad/preferences.db"
"$game" --headless --frames 2 --data-dir "$bad" 2>"$work/log3" || fail "run with a corrupt database failed"
ls "$bad"/preferences.db.corrupt-* >/dev/null 2>&1 || fail "the corrupt database was not kept aside"

# A replay with an unknown event is refused with its line number.
printf '0.10 down 0.5 0.5\n0.20 jump 1 2\n' >"$work/bad.replay"
"$game" --headless --frames 5 --replay "$work/bad.replay" --data-dir "$data" 2>"$work/err"
[ $? -ne 0 ] || fail "a bad replay was accepted"
grep -q 'line 2' "$work/err" || fail "the replay error names no line: $(cat "$work/err")"

# Recording a replay and playing it back gives the same log, line by line.
printf '0.10 down 0.50 0.50\n0.30 move 0.62 0.32\n0.90 up 0.62 0.32\n1.50 key escape down\n' >"$work/in.replay"
"$game" --headless --frames 100 --fixed-dt 0.02 --seed 3 --replay "$work/in.replay" \
  --record "$work/rec.replay" --data-dir "$work/r1" 2>"$work/run1" || fail "the replay run failed"
"$game" --headless --frames 100 --fixed-dt 0.02 --seed 3 --replay "$work/rec.replay" \
  --data-dir "$work/r2" 2>"$work/run2" || fail "the recorded replay did not play"
grep -c . "$work/rec.replay" | grep -qv '^0$' || fail "nothing was recorded"
sed "s|$work/r1|DATA|g" "$work/r1/pellwick.log" >"$work/run1.cmp"
sed "s|$work/r2|DATA|g" "$work/r2/pellwick.log" >"$work/run2.cmp"
diff -q "$work/run1.cmp" "$work/run2.cmp" >/dev/null || fail "the two runs logged differently"
grep -q '\] I quit$' "$work/run1.cmp" || fail "the replay run's log file is incomplete"
cmp -s "$work/run1" "$work/run2" || fail "the two runs printed differently on the terminal"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "cli: all checks passed"
