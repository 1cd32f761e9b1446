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
            "--seed x" "--headless=yes" "--scene" "--fps -1" "--fps x" "--fps 2.5" "--fps" \
            "--services" "--services ftp://host" "--services http://" "--services http://h:0" \
            "--services http://h:65536" "--services http://h/path" "--services http://u@h" \
            "--services http://h:x" "--services localhost:8740" \
            "--autoplay-with" "--autoplay-with mouse" "--autoplay-with Keys"; do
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

# A server that does not answer (nothing listens on loopback's port 9): the
# run goes on and ends normally, says once on the terminal that what it
# would send is kept, and the log names the server.
"$game" --headless --frames 30 --fixed-dt 0.02 --services http://127.0.0.1:9 \
  --data-dir "$work/offline" >/dev/null 2>"$work/err" || fail "a run with its server down failed"
[ "$(grep -c 'kept to send later' "$work/err")" = 1 ] ||
  fail "the server being down is not said once: $(cat "$work/err")"
grep -q 'online services: server http://127.0.0.1:9' "$work/offline/pellwick.log" ||
  fail "the log does not name the server"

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

# --dump writes the scene as JSON after the last frame; `press NAME` in a
# replay taps the named widget, so the pause button opens the pause panel.
if command -v jq >/dev/null; then
  active() { jq -r --arg n "$2" '[.objects[] | select(.name == $n) | .active] | first' "$1"; }
  "$game" --headless --scene range --frames 30 --fixed-dt 0.02 --seed 1 --dump "$work/plain.json" \
    --data-dir "$work/d1" 2>/dev/null || fail "the run with --dump failed"
  [ "$(jq -r .scene "$work/plain.json" 2>/dev/null)" = range ] || fail "the dump names no range scene"
  [ "$(active "$work/plain.json" GameController)" = true ] || fail "the dump has no active GameController"
  [ "$(active "$work/plain.json" PanelPause)" = false ] || fail "the pause panel is open before any press"
  # Headless runs lay out and project for the --window size (1280x720 unless
  # given): the canvas's centre, and a mesh's place in the camera's view.
  canvas_at() { jq -c '[.objects[] | select(.path == "Canvas")][0].position[0:2]' "$1"; }
  [ "$(canvas_at "$work/plain.json")" = "[640,360]" ] || fail "a headless run is not 1280x720"
  "$game" --headless --scene range --frames 3 --window 800x600 --dump "$work/small.json" \
    --data-dir "$work/d1" 2>/dev/null || fail "the run with --window 800x600 failed"
  [ "$(canvas_at "$work/small.json")" = "[400,300]" ] || fail "a headless run ignores --window"
  [ "$(jq '[.objects[] | select(.screen and (.screen | length) == 4)] | length' "$work/plain.json")" -gt 0 ] ||
    fail "the dump gives no mesh its place on the screen"
  # Interface elements carry their rectangle in window pixels from the top-left.
  canvas_rect() { jq -c '[.objects[] | select(.path == "Canvas")][0].rect' "$1"; }
  [ "$(canvas_rect "$work/plain.json")" = '[0,0,1280,720]' ] ||
    fail "the canvas's rect is not the 1280x720 window: $(canvas_rect "$work/plain.json")"
  [ "$(canvas_rect "$work/small.json")" = '[0,0,800,600]' ] ||
    fail "the canvas's rect is not the 800x600 window: $(canvas_rect "$work/small.json")"

  printf '0.20 press TogglePause\n0.30 press NoSuchWidget\n' >"$work/press.replay"
  "$game" --headless --scene range --frames 30 --fixed-dt 0.02 --seed 1 --replay "$work/press.replay" \
    --record "$work/press.rec" --dump "$work/paused.json" --data-dir "$work/d2" 2>"$work/press.err" ||
    fail "the press run failed"
  [ "$(active "$work/paused.json" PanelPause)" = true ] || fail "press TogglePause did not open PanelPause"
  [ "$(grep -c "NoSuchWidget" "$work/press.err")" = 1 ] || fail "an unknown press name is not one log line"
  # The recording holds the tap as pointer events, and replays to the same scene.
  grep -q ' press ' "$work/press.rec" && fail "the recording holds a press, not pointer events"
  "$game" --headless --scene range --frames 30 --fixed-dt 0.02 --seed 1 --replay "$work/press.rec" \
    --dump "$work/replayed.json" --data-dir "$work/d4" 2>/dev/null || fail "the recorded press did not play"
  cmp -s "$work/paused.json" "$work/replayed.json" || fail "the recorded press replays to another scene"

  # A dump that cannot be written: one error line, status 1, the run still
  # ends as a quit does (the save file is written).
  "$game" --headless --scene range --frames 3 --dump "$work/no/such/folder/d.json" \
    --data-dir "$work/d3" 2>"$work/dump.err"
  [ $? -eq 1 ] || fail "an unwritable dump did not exit with status 1"
  [ "$(grep -c ' E .*scene dump' "$work/dump.err")" = 1 ] || fail "an unwritable dump is not one error line"
  [ -s "$work/d3/gameData.dat" ] || fail "the run with an unwritable dump did not save"
  # The Arcade from the command line: --level chooses the level, a level
  # outside the table plays the scene's own setup with one warning, and a
  # level that is not a whole number is refused.
  text_of() { jq -r --arg n "$2" '[.objects[] | select(.name == $n)][0].text' "$1"; }
  # A fresh install has no slingshot equipped: equip the free one through
  # the menu's store, as a player would, before playing its levels.
  equip_first_slingshot() {
    printf '4.30 press Button_Shop_Open\n4.50 press UseSling1\n4.70 key escape down\n' >"$work/equip.replay"
    "$game" --headless --frames 400 --fixed-dt 0.02 --replay "$work/equip.replay" --data-dir "$1" \
      2>"$work/equip.err" || fail "equipping the first slingshot failed"
    grep -q ' O store: slingshot 1 equipped' "$work/equip.err" || fail "the first slingshot was not equipped"
  }
  equip_first_slingshot "$work/arc"
  equip_first_slingshot "$work/win"
  # --level N plays Arcade level N, with or without --scene 1_Arcade.
  for case in "3|--scene 1_Arcade --level 3" "5|--level 5" "20|--level 20"; do
    n="${case%%|*}"
    args="${case#*|}"
    # shellcheck disable=SC2086
    "$game" --headless $args --frames 5 --fixed-dt 0.02 --dump "$work/level.json" \
      --data-dir "$work/arc" 2>/dev/null || fail "'$args' failed"
    [ "$(jq -r .scene "$work/level.json")" = 1_Arcade ] || fail "'$args' opened $(jq -r .scene "$work/level.json")"
    [ "$(text_of "$work/level.json" LevelNameText)" = "Level $n Starts" ] || fail "'$args' did not build level $n"
    [ "$(active "$work/level.json" PanelStart)" = true ] || fail "'$args' opened without its start panel"
  done
  printf '0.10 press StartPlay\n' >"$work/play.replay"
  "$game" --headless --scene 1_Arcade --frames 10 --fixed-dt 0.02 --replay "$work/play.replay" \
    --dump "$work/playing.json" --data-dir "$work/arc" 2>"$work/arc.err" || fail "pressing StartPlay failed"
  [ "$(active "$work/playing.json" PanelStart)" = false ] || fail "press StartPlay left the start panel up"
  [ "$(text_of "$work/playing.json" LevelNameText)" = "Level 1 Starts" ] || fail "the Arcade alone is not level 1"
  grep -q ' O match: InGame' "$work/arc.err" || fail "no outcome line for the start of play"
  [ "$(active "$work/playing.json" ToggleDebugPanel)" = null ] || fail "the debug button is there without --debug"
  "$game" --headless --scene 1_Arcade --debug --frames 3 --dump "$work/debug.json" --data-dir "$work/arc" \
    2>/dev/null || fail "the Arcade with --debug failed"
  [ "$(jq '[.objects[] | select(.name == "D_SwitchAimBonus")] | length' "$work/debug.json")" = 1 ] ||
    fail "--debug built no debug panel"
  for args in "--scene 1_Arcade --level 0" "--level 21"; do
    # shellcheck disable=SC2086
    "$game" --headless $args --frames 3 --data-dir "$work/arc" 2>"$work/level0.err" || fail "'$args' failed"
    [ "$(grep -c ' W .*not one of 1..20' "$work/level0.err")" = 1 ] || fail "'$args' is not one warning line"
  done
  # A recorded game: level 1 won with three throws, the coins paid once.
  "$game" --headless --scene 1_Arcade --frames 1000 --fixed-dt 0.0166 --seed 5 \
    --replay "$(dirname "$0")/replays/arcade_level1_win.replay" --data-dir "$work/win" \
    2>"$work/win.err" || fail "the winning replay did not play"
  [ "$(grep -c ' O flight: hit' "$work/win.err")" = 3 ] || fail "the winning replay did not hit three times"
  [ "$(grep -c ' O level 1 complete: score 28, 25 coins paid' "$work/win.err")" = 1 ] ||
    fail "the winning replay did not win level 1 once: $(grep ' O ' "$work/win.err" | tail -3)"
  # The same level won with a game controller's stick and trigger: the mouse's hits and score.
  equip_first_slingshot "$work/pad"
  "$game" --headless --scene 1_Arcade --frames 1000 --fixed-dt 0.0166 --seed 5 \
    --replay "$(dirname "$0")/replays/arcade_level1_pad.replay" --data-dir "$work/pad" \
    2>"$work/pad.err" || fail "the pad's winning replay did not play"
  [ "$(grep -o ' O flight: hit [0-9]*' "$work/pad.err" | tr '\n' ' ')" = \
    "$(grep -o ' O flight: hit [0-9]*' "$work/win.err" | tr '\n' ' ')" ] ||
    fail "the pad's throws did not hit as the mouse's drags did"
  [ "$(grep -c ' O level 1 complete: score 28, 25 coins paid' "$work/pad.err")" = 1 ] ||
    fail "the pad's replay did not win level 1 once: $(grep ' O ' "$work/pad.err" | tail -3)"
  # The same level won with the keyboard: V, Space and the arrows.
  equip_first_slingshot "$work/keyswin"
  "$game" --headless --scene 1_Arcade --frames 1000 --fixed-dt 0.0166 --seed 5 \
    --replay "$(dirname "$0")/replays/arcade_level1_keys.replay" --data-dir "$work/keyswin" \
    2>"$work/keyswin.err" || fail "the keyboard's winning replay did not play"
  [ "$(grep -c ' O level 1 complete: score 29, 25 coins paid' "$work/keyswin.err")" = 1 ] ||
    fail "the keyboard's replay did not win level 1 once: $(grep ' O ' "$work/keyswin.err" | tail -3)"
  # The keyboard alone, from the splash: coins by the A key, the store (a
  # slingshot bought, the first equipped), the level list, level 1's start
  # panel and pause panel (RESUME, then MENU), and QUIT on the menu. With a
  # fixed frame time the purchase's answer from the disk lands in the frame
  # of the press, so two runs of the replay are the same to the frame.
  for run in keys keys-again; do
    "$game" --headless --frames 1500 --fixed-dt 0.02 --seed 5 \
      --replay "$(dirname "$0")/replays/keyboard_menu_to_level1.replay" --data-dir "$work/$run" \
      2>"$work/$run.err" || fail "the keyboard replay did not play"
  done
  [ "$(grep ' O ' "$work/keys.err")" = "$(grep ' O ' "$work/keys-again.err")" ] ||
    fail "two runs of the keyboard replay went differently"
  grep ' O ' "$work/keys.err" | sed 's/^\[[^]]*\] O //' | grep -v '^Arcade level' >"$work/keys.out"
  printf '%s\n' 'scene: Splash' 'scene: 0_Menu' 'store: Sling2Buy bought for 300' \
    'store: slingshot 1 equipped' 'scene: 1_Arcade' \
    'match: StartUp' 'match: InGame' 'match: Paused' 'match: InGame' 'match: Paused' \
    'scene: 0_Menu' 'menu: quit' >"$work/keys.expected"
  diff "$work/keys.expected" "$work/keys.out" >/dev/null ||
    fail "the keyboard replay went another way: $(tr '\n' '|' <"$work/keys.out")"
  [ "$(sqlite3 "$work/keys/preferences.db" "SELECT key || '=' || value FROM preferences WHERE key IN ('TotalCash', 'Sling2Buy', 'SlingShot') ORDER BY key")" = \
    "$(printf 'Sling2Buy=1\nSlingShot=1\nTotalCash=0')" ] ||
    fail "the keyboard replay's store did not buy the second slingshot and equip the first"
  # The keyboard alone, then a game controller alone, from the splash: the store's
  # EQUIP, levels 1 and 2 played and won, level 3 started, the music and the
  # graphics drop-down changed in the settings, and QUIT, with no pointer event.
  for run in keyboard gamepad; do
    only="$(dirname "$0")/replays/${run}_only_to_level3.replay"
    grep -Eq '^[0-9.]+ (down|move|up|press) ' "$only" && fail "the $run-only replay uses the pointer"
    other="$([ "$run" = keyboard ] && echo pad || echo key)"
    grep -Eq "^[0-9.]+ $other " "$only" && fail "the $run-only replay uses the $other too"
    "$game" --headless --frames 3000 --fixed-dt 0.02 --seed 5 --replay "$only" \
      --data-dir "$work/only-$run" 2>"$work/only-$run.err" || fail "the $run-only replay did not play"
    grep ' O ' "$work/only-$run.err" | sed 's/^\[[^]]*\] O //' |
      grep -E '^(store: |level [0-9]+ (complete|failed)|Arcade level|menu: quit)' |
      sed 's/: score .*//; s/^\(Arcade level [0-9]*\):.*/\1/' >"$work/only-$run.out"
    printf '%s\n' 'store: slingshot 1 equipped' 'Arcade level 1' 'level 1 complete' 'Arcade level 2' \
      'level 2 complete' 'Arcade level 3' 'menu: quit' >"$work/only.expected"
    diff "$work/only.expected" "$work/only-$run.out" >/dev/null ||
      fail "the $run-only replay went another way: $(tr '\n' '|' <"$work/only-$run.out")"
    # QUIT ended the run well before its frames ran out.
    grep -q '\[frame 2[5-9][0-9][0-9] ' "$work/only-$run.err" && fail "the $run-only replay did not quit"
    [ "$(sqlite3 "$work/only-$run/preferences.db" "SELECT key || '=' || value FROM preferences WHERE key IN ('Graphics', 'SlingShot', 'unlock_level') ORDER BY key")" = \
      "$(printf 'Graphics=1\nSlingShot=1\nunlock_level=2')" ] ||
      fail "the $run-only replay did not store LOW graphics, the slingshot and the two levels won"
    # Switch view rebound in the Controls panel: B on the keyboard, X on the pad.
    view="$(jq -c '.bindings.view | [.keys, .buttons]' "$work/only-$run/controls.json" 2>/dev/null)"
    want="$([ "$run" = keyboard ] && echo '[["b"],["y"]]' || echo '[["v"],["x"]]')"
    [ "$view" = "$want" ] || fail "the $run-only replay did not keep its rebinding of Switch view: $view"
  done
  # The player made of code plays each mode to its end, and the run ends there.
  # It owns the slingshot each mode asks for, as a player who bought it would.
  own_slingshot() {
    "$game" --headless --frames 1 --data-dir "$1" 2>/dev/null || fail "the run to make a store failed"
    sqlite3 "$1/preferences.db" \
      "INSERT OR REPLACE INTO preferences VALUES ('SlingShot', 'int', $2), ('Sling2Buy', 'int', 1), ('Sling3Buy', 'int', 1);" ||
      fail "the slingshot could not be stored"
  }
  for case in 1_Arcade:1 2_TimeAttack:2 3_DistanceKing:3; do
    sc="${case%%:*}"
    own_slingshot "$work/auto-$sc" "${case##*:}"
    timeout 120 "$game" --headless --scene "$sc" --autoplay --fixed-dt 0.02 --seed 4 \
      --data-dir "$work/auto-$sc" --record-run "$work/auto-$sc.run" 2>"$work/auto.err" ||
      fail "--autoplay in $sc did not end normally"
    cp "$work/auto.err" "$work/auto-$sc.err"
    [ "$(grep -c ' O autoplay: the game is over' "$work/auto.err")" = 1 ] ||
      fail "--autoplay in $sc did not reach the game's end: $(grep ' O ' "$work/auto.err" | tail -2)"
    grep -q ' O match: Complete' "$work/auto.err" || fail "--autoplay in $sc never showed a result"
    # The match's run, written at its end, proves its score and no other.
    written="$(sed -n 's/.* O run replay written: \([a-z0-9_]*\) score \([0-9]*\) .*/\1 \2/p' "$work/auto.err")"
    board="${written% *}" score="${written#* }"
    [ -n "$written" ] && [ -s "$work/auto-$sc.run" ] || fail "--record-run in $sc wrote no run"
    out="$("$game" --verify-run "$work/auto-$sc.run" --leaderboard "$board" --score "$score" 2>&1)" ||
      fail "the run of $sc was refused: $out"
    [ "$out" = "run accepted: $board score $score" ] || fail "the check of $sc printed '$out'"
    out="$("$game" --verify-run "$work/auto-$sc.run" --leaderboard "$board" --score $((score + 1)) 2>&1)"
    [ $? -eq 1 ] || fail "a forged score for $sc was not refused with status 1"
    [ "$out" = "run refused: the run scores $score, not the claimed $((score + 1))" ] ||
      fail "the forged score's check of $sc printed '$out'"
  done
  # A replay with frame times plays its frames at them, whatever --fixed-dt says: the
  # autoplayed level 1 again, to the same frame and score.
  won="$(grep -o ' O level 1 complete: .*' "$work/auto-1_Arcade.err")"
  own_slingshot "$work/again" 1
  "$game" --headless --scene 1_Arcade --fixed-dt 0.05 --seed 4 --frames 2000 \
    --replay "$work/auto-1_Arcade.run" --data-dir "$work/again" 2>"$work/again.err" ||
    fail "the autoplayed run did not replay"
  [ -n "$won" ] && [ "$(grep -o ' O level 1 complete: .*' "$work/again.err")" = "$won" ] ||
    fail "the run's replay did not win level 1 as it was won: $(grep ' O ' "$work/again.err" | tail -2)"
  [ "$(grep -o '^\[frame [0-9]* t=[0-9.]*\] O level 1 complete' "$work/again.err")" = \
    "$(grep -o '^\[frame [0-9]* t=[0-9.]*\] O level 1 complete' "$work/auto-1_Arcade.err")" ] ||
    fail "the run's replay won in another frame"
  # Level 1 reached through the menu (the store, the level list): the run
  # starts mid-session, with the clocks and random numbers where they stood.
  own_slingshot "$work/menu-run" 1
  printf '%s\n' '5.50 press ButtonArcadeMode' '9.50 press Level1' >"$work/menu-run.replay"
  timeout 120 "$game" --headless --autoplay --fixed-dt 0.0166 --seed 9 --frames 6000 \
    --replay "$work/menu-run.replay" --data-dir "$work/menu-run" --record-run "$work/menu-run.run" \
    2>"$work/menu-run.err" || fail "level 1 through the menu did not end normally"
  score="$(sed -n 's/.* O level 1 complete: score \([0-9]*\),.*/\1/p' "$work/menu-run.err")"
  [ -n "$score" ] || fail "level 1 through the menu was not won: $(grep ' O ' "$work/menu-run.err" | tail -2)"
  grep -q '^run clock_start [1-9]' "$work/menu-run.run" || fail "the menu's run does not start mid-session"
  # The check reads and writes no data folder: the default one is never made.
  mkdir -p "$work/verify-home"
  out="$(HOME="$work/verify-home" XDG_DATA_HOME= "$game" --verify-run "$work/menu-run.run" \
    --leaderboard pellwick_arcade_level_1 --score "$score" 2>&1)" ||
    fail "the run of level 1 through the menu was refused: $out"
  [ -z "$(ls -A "$work/verify-home")" ] || fail "--verify-run wrote into the home folder: $(ls -A "$work/verify-home")"
  # The check's usage: its board and score go with it, and only with it.
  for args in "--verify-run $work/menu-run.run" "--verify-run $work/menu-run.run --score 1" \
              "--leaderboard pellwick_distance --score 1" \
              "--verify-run $work/menu-run.run --leaderboard pellwick_distance --score x"; do
    # shellcheck disable=SC2086
    "$game" $args >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "'$args' did not exit with status 2"
    grep -q '^usage: pellwick' "$work/err" || fail "'$args' printed no usage line"
  done
  out="$("$game" --verify-run "$work/no-such.run" --leaderboard pellwick_distance --score 1 2>&1)"
  [ $? -eq 1 ] && [ "$out" = "run refused: cannot open the replay file $work/no-such.run" ] ||
    fail "a missing run file printed '$out'"
  # Watching the same run (what WATCH on a board starts): it plays to the score
  # the check took, reads and writes no data folder, and says why it cannot.
  rm -rf "$work/verify-home" && mkdir -p "$work/verify-home"
  out="$(HOME="$work/verify-home" XDG_DATA_HOME= "$game" --headless --watch-run "$work/menu-run.run" \
    --watch-banner "WATCHING: Ann, $score" 2>/dev/null)" || fail "watching the menu's run failed: $out"
  [ "$out" = "watched run: pellwick_arcade_level_1 score $score" ] || fail "watching printed '$out'"
  [ -z "$(ls -A "$work/verify-home")" ] || fail "--watch-run wrote into the home folder: $(ls -A "$work/verify-home")"
  "$game" --headless --watch-run "$work/menu-run.replay" >/dev/null 2>"$work/err"
  [ $? -eq 1 ] && grep -q 'is not a run replay' "$work/err" || fail "a replay without a run header was watched"
  "$game" --headless --watch-run "$work/no-such.run" >/dev/null 2>"$work/err"
  [ $? -eq 1 ] && grep -q 'cannot open the replay file' "$work/err" || fail "a missing run was watched"
  "$game" --watch-banner "WATCHING: Ann, 1" >/dev/null 2>"$work/err"
  [ $? -eq 2 ] && grep -q '^usage: pellwick' "$work/err" || fail "--watch-banner alone was taken"
  # The player made of code plays through the keys and a game controller as a
  # person would (its recording holds no pointer event) and still wins.
  for case in keys:1 keys:3 keys:9 pad:2 pad:5 pad:10; do
    hands="${case%%:*}" level="${case##*:}"
    if [ "$level" -le 7 ]; then sling=1; else sling=2; fi
    own_slingshot "$work/hands-$case" "$sling"
    timeout 120 "$game" --headless --level "$level" --autoplay-with "$hands" --fixed-dt 0.02 \
      --seed 4 --data-dir "$work/hands-$case" --record "$work/hands.replay" 2>"$work/hands.err" ||
      fail "--autoplay-with $hands in level $level did not end normally"
    grep -q " O level $level complete" "$work/hands.err" ||
      fail "--autoplay-with $hands lost level $level: $(grep " O level $level" "$work/hands.err")"
    grep -Eq '^[0-9.]+ (down|move|up|press) ' "$work/hands.replay" &&
      fail "--autoplay-with $hands used the pointer"
    grep -q "^[0-9.]* $([ "$hands" = keys ] && echo 'key space' || echo 'pad axis righttrigger')" \
      "$work/hands.replay" || fail "--autoplay-with $hands pulled with something else"
  done
  for bad in "--level x" "--level 2.5" "--level"; do
    # shellcheck disable=SC2086
    "$game" --headless --scene 1_Arcade $bad --frames 1 --data-dir "$work/arc" >/dev/null 2>"$work/err"
    [ $? -eq 2 ] || fail "'$bad' did not exit with status 2"
    grep -q '^usage: pellwick' "$work/err" || fail "'$bad' printed no usage line"
  done
else
  fail "jq is missing (scripts/setup.sh installs it)"
fi

# A recording may not replace a data file, however it is named: usage, status 2,
# and the save is left as it was.
saved="$work/keep"
"$game" --headless --frames 1 --data-dir "$saved" 2>/dev/null || fail "the run to make a save failed"
cp "$saved/gameData.dat" "$work/save.before"
ln -s "$saved/gameData.dat" "$work/save-link"
for target in "$saved/gameData.dat" "$saved/./preferences.db" "$saved/../keep/pellwick.log" \
              "$work/save-link" "$saved/preferences.db-journal" "$saved/gameservices.db-wal" \
              "$saved/pellwick.lock"; do
  "$game" --headless --frames 1 --data-dir "$saved" --record "$target" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "--record $target exited $status, not 2"
  grep -q '^usage: pellwick' "$work/err" || fail "--record $target printed no usage line"
done
"$game" --headless --frames 1 --data-dir "$saved" --record-run "$saved/preferences.db" >/dev/null 2>"$work/err"
[ $? -eq 2 ] && grep -q -- '--record-run .* would replace the data file' "$work/err" ||
  fail "--record-run of the preference store was not refused with status 2"
cmp -s "$saved/gameData.dat" "$work/save.before" || fail "a refused --record changed the save"

# A recording whose folder does not exist (or that names a folder) is refused
# at the start with status 2, not lost at the end of a run that looked fine.
for target in "$work/no/such/folder/rec.replay" "$work"; do
  timeout 10 "$game" --headless --data-dir "$work/rec-missing" --record "$target" >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || fail "--record $target exited $status, not 2 at once"
  grep -q -- "--record $target cannot be written" "$work/err" ||
    fail "--record $target: the refusal does not say why: $(head -n 1 "$work/err")"
done
[ -e "$work/rec-missing/pellwick.log" ] && fail "a refused --record still started the game"

# One copy of the game per data folder. A second copy on a folder in use
# stops at once with status 1, naming the folder, and touches nothing there
# (the first copy's log stays where it is). A copy killed with -9 leaves its
# lock file behind, and that file does not keep the next copy out.
one="$work/one"
"$game" --headless --data-dir "$one" 2>/dev/null &
first=$!
for _ in $(seq 100); do grep -q 'scene ' "$one/pellwick.log" 2>/dev/null && break; sleep 0.05; done
timeout 10 "$game" --headless --frames 1 --data-dir "$one" >/dev/null 2>"$work/second.err"
status=$?
[ "$status" -eq 1 ] || fail "a second copy on a folder in use exited $status, not 1"
grep -q "the data folder $one is in use by another copy of the game (process $first)" "$work/second.err" ||
  fail "the second copy does not name the folder in use: $(head -n 1 "$work/second.err")"
[ -e "$one/pellwick.log.1" ] && fail "the second copy moved the first copy's log aside"
kill -9 "$first"
wait "$first" 2>/dev/null
[ -e "$one/pellwick.lock" ] || fail "no lock file in the data folder"
"$game" --headless --frames 1 --data-dir "$one" 2>"$work/third.err" ||
  fail "the lock file of a killed copy kept the next one out: $(head -n 1 "$work/third.err")"

# A replay that is a FIFO is refused at once instead of waiting for a writer.
mkfifo "$work/fifo"
timeout 10 "$game" --headless --frames 1 --replay "$work/fifo" --data-dir "$data" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "a FIFO replay exited $status, not 1"
grep -q 'not a regular file' "$work/err" || fail "the FIFO replay error: $(cat "$work/err")"

# The front end: the game opens on the splash and shows the menu after 4 s
# (200 frames of 0.02 s), not before; every scene load is one outcome line.
if command -v jq >/dev/null; then
  "$game" --headless --frames 199 --fixed-dt 0.02 --dump "$work/splash.json" --data-dir "$work/fe" \
    2>"$work/fe1.err" || fail "the splash run failed"
  [ "$(jq -r .scene "$work/splash.json")" = Splash ] || fail "the menu came before 4 s"
  "$game" --headless --frames 202 --fixed-dt 0.02 --dump "$work/menu.json" --data-dir "$work/fe" \
    2>"$work/fe2.err" || fail "the menu run failed"
  [ "$(jq -r .scene "$work/menu.json")" = 0_Menu ] || fail "no menu after the splash"
  [ "$(grep -c ' O scene: ' "$work/fe2.err")" = 2 ] || fail "scene loads are not one outcome line each"
  # Escape in the menu ends the run at once (no quit panel), saving as a quit does.
  rm -f "$work/fe/gameData.dat"
  printf '4.20 key escape down\n' >"$work/esc.replay"
  "$game" --headless --frames 1000 --fixed-dt 0.02 --replay "$work/esc.replay" --data-dir "$work/fe" \
    2>"$work/fe3.err" || fail "the escape run failed"
  grep -q ' O menu: quit by the back key' "$work/fe3.err" || fail "escape did not quit the menu"
  grep -q '\[frame 9[0-9][0-9] ' "$work/fe3.err" && fail "escape did not end the run at once"
  [ -s "$work/fe/gameData.dat" ] || fail "quitting by escape did not save"
  # An unknown scene from the command line stays refused.
  "$game" --headless --scene 9_Nowhere --frames 1 --data-dir "$work/fe" 2>/dev/null
  [ $? -eq 2 ] || fail "an unknown scene name was not refused"
fi

# The player made of code plays every Arcade level and wins each within the
# level's stones; each level's throws used, stones, score and result are
# printed for the record. A level left out of the list would be played and
# reported, but not required.
must_win="$(seq -s ' ' 1 20)"
# The bot owns the slingshot each level asks for (1 up to level 7, 2 up to
# 14, then 3), as a player who bought it would.
bot_owns_slingshot() {
  "$game" --headless --frames 1 --data-dir "$1" 2>/dev/null || fail "the run to make a store failed"
  sqlite3 "$1/preferences.db" \
    "INSERT OR REPLACE INTO preferences VALUES ('SlingShot', 'int', $2), ('Sling2Buy', 'int', 1), ('Sling3Buy', 'int', 1);" ||
    fail "the slingshot could not be stored"
}
for level in $(seq 1 20); do
  if [ "$level" -le 7 ]; then sling=1; elif [ "$level" -le 14 ]; then sling=2; else sling=3; fi
  bot_owns_slingshot "$work/bot-$level" "$sling"
  timeout 120 "$game" --headless --scene 1_Arcade --level "$level" --autoplay --fixed-dt 0.02 \
    --seed 4 --data-dir "$work/bot-$level" 2>"$work/bot.err" ||
    fail "--autoplay in level $level did not end normally"
  throws="$(sed -n 's/.* O autoplay: \([0-9]*\) throw(s)$/\1/p' "$work/bot.err" | tail -1)"
  stones="$(sed -n 's/.* O flight: .*stones left \([0-9]*\)$/\1/p' "$work/bot.err" | head -1)"
  stones=$(( ${stones:-0} + 1 ))
  if grep -q " O level $level complete" "$work/bot.err"; then result=won; else result=lost; fi
  outcome="$(sed -n "s/.* O level $level [a-z]*: //p" "$work/bot.err" | tail -1)"
  echo "autoplay level $level: $result, ${throws:-0} throw(s) of $stones stone(s), ${outcome:-no score}"
  case " $must_win " in
    *" $level "*) [ "$result" = won ] || fail "--autoplay lost level $level: $(grep " O level $level" "$work/bot.err")" ;;
  esac
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "cli: all checks passed"
