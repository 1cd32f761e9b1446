#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure with its median
# over N separate processes, and for a windowed frame its ratio to the
# clear-only frame of the same bench in the same repetition; then the cores
# the game uses in a window on the idle menu and while aiming in level 1,
# the broken pieces still awake a second after a break and, with --rebuild,
# what a rebuild costs after touching a much-included header and one .cpp.
#
#   bash bench/report.sh [--build DIR] [--window WxH] [--reps N] [--quick]
#                        [--seconds S] [--pin CPUS] [--graphics Q] [--bench-args ARGS]
#                        [--rebuild | --rebuild-only] [--jobs N] [--touch-cpp FILE]
#                        [--only REGEX] [--from DIR] [--dry-run]
#
# Windowed benches run in their own Xvfb (-noreset) with Mesa's software
# renderer on LP_NUM_THREADS=2 threads, each scene in its own process. A
# bench that fails shows "failed" in its row; the others go on. The raw
# outputs stay in the folder named at the end.
set -uo pipefail
# The whole script is one block, read before it runs: editing the file
# during a long run does not change the run.
{

usage() {
  cat <<'EOF'
Options:
  --build DIR        build tree with the benches and the game (default build/release)
  --window WxH       window size for the windowed benches and the game (default 1280x720)
  --reps N           separate processes per figure, the table shows medians (default 3)
  --quick            a smoke run: one repetition, short cases, 2 s of CPU sampling
  --seconds S        seconds the game's CPU use is sampled for (default 10)
  --pin CPUS         run everything on these cores (taskset -c CPUS), e.g. 8-11
  --graphics Q       the graphics quality the windowed benches use (PW_BENCH_GRAPHICS:
                     auto, low, medium, high; unset: the benches' default)
  --bench-args ARGS  extra arguments for every windowed bench and the game
  --rebuild          also time rebuilds after touching a header and a .cpp (minutes)
  --rebuild-only     only the rebuilds, no benches
  --jobs N           parallel jobs for --rebuild (default 6)
  --touch-cpp FILE   the .cpp --rebuild touches (default src/slingshot/shooter.cpp)
  --only REGEX       run only the jobs whose id matches (see --dry-run), e.g. '^(arcade|menu)'
  --from DIR         print the table again from an earlier run's raw outputs (its folder)
  --dry-run          list the rows and the commands, check the binaries, run nothing
EOF
}

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
src="$(cd "$here/.." && pwd)"
build="build/release"
window="1280x720"
reps=3
quick=0
seconds=10
pin=""
bench_args=""
graphics=""
only=""
from=""
rebuild=0
benches=1
jobs=6
touch_cpp="src/slingshot/shooter.cpp"
touch_hpp="src/match/game_controller.hpp"
dry=0
seconds_given=0
original_args=("$@")

while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="${2:?--build needs a folder}"; shift 2 ;;
    --window) window="${2:?--window needs WxH}"; shift 2 ;;
    --reps) reps="${2:?--reps needs a number}"; shift 2 ;;
    --quick) quick=1; shift ;;
    --seconds) seconds="${2:?--seconds needs a number}" seconds_given=1; shift 2 ;;
    --pin) pin="${2:?--pin needs a core list}"; shift 2 ;;
    --from) from="${2:?--from needs a folder}"; shift 2 ;;
    --only) only="${2:?--only needs a pattern}"; shift 2 ;;
    --graphics) graphics="${2:?--graphics needs a quality}"; shift 2 ;;
    --bench-args) bench_args="${2?--bench-args needs a value}"; shift 2 ;;
    --rebuild) rebuild=1; shift ;;
    --rebuild-only) rebuild=1 benches=0; shift ;;
    --jobs) jobs="${2:?--jobs needs a number}"; shift 2 ;;
    --touch-cpp) touch_cpp="${2:?--touch-cpp needs a file}"; shift 2 ;;
    --dry-run) dry=1; shift ;;
    -h | --help) usage; exit 0 ;;
    *) echo "report.sh: unknown option '$1'" >&2; usage >&2; exit 2 ;;
  esac
done

if ! [[ "$window" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "report.sh: --window needs WIDTHxHEIGHT, not '$window'" >&2; exit 2
fi
if ! [[ "$reps" =~ ^[1-9][0-9]*$ && "$seconds" =~ ^[0-9]+([.][0-9]+)?$ && "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "report.sh: --reps, --seconds and --jobs need positive numbers" >&2; exit 2
fi
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
if [ "$quick" = 1 ]; then
  reps=1
  [ "$seconds_given" = 1 ] || seconds=2
fi
# The least time each case measures for: the windowed benches read
# PW_BENCH_MIN_TIME, the headless ones take the library's flag.
win_min_time=$([ "$quick" = 1 ] && echo 0.2 || echo 3)
head_min_time=$([ "$quick" = 1 ] && echo 0.05 || echo 0.5)
bin="$build/bench"
game="$build/pellwick"

# --- The figures -----------------------------------------------------------
# Jobs: one process each per repetition. "ID|KIND|ARGS": KIND gb (a Google
# Benchmark binary, ARGS "binary filter"), text (a bench printing its own
# lines), cpu (the game in a window, ARGS "scene-args|replay").
jobs_list=(
  "arcade.clear|win|render_arcade ^BM_RenderArcade/scene:0/level:0/"
  "arcade.l20|win|render_arcade ^BM_RenderArcade/scene:1/level:20/"
  "arcade.l20side|win|render_arcade ^BM_RenderArcade/scene:2/level:20/"
  "arcade.l1|win|render_arcade ^BM_RenderArcade/scene:1/level:1/"
  "arcade.l17|win|render_arcade ^BM_RenderArcade/scene:1/level:17/"
  "arcade.time|win|render_arcade ^BM_RenderArcade/scene:1/level:0/"
  "arcade.distance|win|render_arcade ^BM_RenderArcade/scene:1/level:-1/"
  "broken.clear|win|render_broken ^BM_RenderBroken/scene:0/"
  "broken.all|win|render_broken ^BM_RenderBroken/scene:1/"
  "menu.clear|win|render_menu ^BM_RenderMenu/scene:0/"
  "menu.menu|win|render_menu ^BM_RenderMenu/scene:1/"
  "menu.store|win|render_menu ^BM_RenderMenu/scene:2/"
  "menu.splash|win|render_menu ^BM_RenderMenu/scene:3/"
  "overlay.clear|win|render_overlays ^BM_RenderOverlay/overlay:0/"
  "overlay.menu|win|render_overlays ^BM_RenderOverlay/overlay:1/"
  "overlay.countdown|win|render_overlays ^BM_RenderOverlay/overlay:2/"
  "overlay.card|win|render_overlays ^BM_RenderOverlay/overlay:3/"
  "frame|win|render_frame ."
  "showroom|text|render_showroom"
  "window|text|window_frame"
  "idle_menu|cpu|--scene 0_Menu|"
  "aim_l1|cpu|--scene 1_Arcade --level 1|aim"
  "h.arcade|head|arcade_frame ."
  "h.broken|head|broken_arcade_frame ."
  "h.range|head|range_frame ."
  "h.adverts|head|adverts_frame ."
  "h.core|head|core_frame ."
  "h.physics|head|physics_step ."
  "h.pose|head|drawn_pose ."
  "h.storage|head|storage_write ."
  "h.provider|head|provider_report ."
  "h.picture|head|picture_summary ."
  "h.verify|head|verify_run ."
)

# Rows: "KIND|LABEL|JOB|NAME-REGEX|CLEAR-JOB|CLEAR-NAME-REGEX".
#   win   a windowed frame: mean, p50, p99 in ms, ratio to the clear frame
#   head  a headless frame: mean, p50, p99 in µs
#   text  a figure parsed from a bench's own lines (NAME-REGEX: the figure)
#   cpu   cores the game's process uses
#   chunks, all, section, worst, heaviest: see print_row
rows=(
  "section|Windowed frames at WINDOW through the game's display (ms)"
  "win|Clear-only frame (arcade bench)|arcade.clear|.|arcade.clear|."
  "win|Arcade level 20, first person|arcade.l20|.|arcade.clear|."
  "win|Arcade level 20, side view, stone in flight|arcade.l20side|.|arcade.clear|."
  "win|Arcade level 1|arcade.l1|.|arcade.clear|."
  "win|Arcade level 17|arcade.l17|.|arcade.clear|."
  "win|Time Attack|arcade.time|.|arcade.clear|."
  "win|Distance|arcade.distance|.|arcade.clear|."
  "win|Clear-only frame (broken bench)|broken.clear|.|broken.clear|."
  "win|Broken chunks, first second after the break|broken.all|.|broken.clear|."
  "win|Clear-only frame (menu bench)|menu.clear|.|menu.clear|."
  "win|Menu, idle|menu.menu|.|menu.clear|."
  "win|Menu with the store open|menu.store|.|menu.clear|."
  "win|Splash|menu.splash|.|menu.clear|."
  "win|Clear-only frame (overlay bench)|overlay.clear|.|overlay.clear|."
  "win|Menu under no overlay|overlay.menu|.|overlay.clear|."
  "win|Menu under the video countdown|overlay.countdown|.|overlay.clear|."
  "win|Menu under the house card|overlay.card|.|overlay.clear|."
  "worst|Worst game scene to its clear-only frame|arcade.l20 arcade.l20side arcade.l1 arcade.l17 arcade.time arcade.distance broken.all menu.menu menu.store menu.splash overlay.countdown overlay.card"
  "section|Windowed frames through the bare renderer (ms)"
  "win|Clear-only frame (renderer bench)|frame|^BM_RenderFrame/0/|frame|^BM_RenderFrame/0/"
  "win|Synthetic range, rain, fog, 400 glyphs|frame|^BM_RenderFrame/1/|frame|^BM_RenderFrame/0/"
  "win|Sky only|frame|^BM_RenderFrame/2/|frame|^BM_RenderFrame/0/"
  "text|Showroom|showroom|showroom|showroom|clear"
  "text|Range in a window, unpaced|window|unpaced|window|clear"
  "text|Range in a window paced at 60 fps: cores|window|paced_cores||"
  "section|The game in a window at WINDOW (cores over SECONDS s, /proc/PID/stat)"
  "cpu|Idle menu|idle_menu"
  "cpu|Aiming in level 1 (a pull held and swept)|aim_l1"
  "section|Headless frames (µs)"
  "head|Arcade level 20, stone in flight|h.arcade|^BM_ArcadeFrameStoneInFlight/20\$"
  "head|Arcade level 1, stone in flight|h.arcade|^BM_ArcadeFrameStoneInFlight/1\$"
  "head|Time Attack, stone in flight|h.arcade|^BM_ModeFrameStoneInFlight/0\$"
  "head|Distance, stone in flight|h.arcade|^BM_ModeFrameStoneInFlight/-1\$"
  "head|Broken level untouched|h.broken|^BM_BrokenArcadeFrame/phase:0/"
  "head|Broken level at the break|h.broken|^BM_BrokenArcadeFrame/phase:1/"
  "head|Broken level 1 s after the break|h.broken|^BM_BrokenArcadeFrame/phase:2/"
  "head|Broken level 5 s after the break|h.broken|^BM_BrokenArcadeFrame/phase:3/"
  "heaviest|Heaviest headless game frame (mean) / p99 at the break|h.arcade h.broken h.range h.adverts"
  "chunks|Awake chunks 1 s after a break|h.broken|^BM_BrokenArcadeFrame/phase:2/"
  "chunks|Awake chunks 5 s after a break|h.broken|^BM_BrokenArcadeFrame/phase:3/"
  "head|Range, stone in flight|h.range|^BM_RangeFrameStoneInFlight\$"
  "head|Range, idle|h.range|^BM_RangeFrameIdle\$"
  "head|Range, idle, with the interface's draw list|h.range|^BM_RangeFrameIdleWithInterface\$"
  "head|Menu without adverts|h.adverts|^BM_MenuFrame/adverts:0\$"
  "head|Menu with slow adverts|h.adverts|^BM_MenuFrame/adverts:1\$"
  "head|Engine frame, 10 components|h.core|^BM_Frame/10\$"
  "head|Engine frame, 100 components|h.core|^BM_Frame/100\$"
  "head|Engine frame, 1000 components|h.core|^BM_Frame/1000\$"
  "section|Other benches (mean of each case)"
  "all|physics_step|h.physics"
  "all|drawn_pose|h.pose"
  "all|storage_write|h.storage"
  "all|provider_report|h.provider"
  "all|picture_summary|h.picture"
  "all|verify_run (one run proven, its match played again headless)|h.verify"
)

job_field() { # JOB-ID FIELD-NUMBER
  local j
  for j in "${jobs_list[@]}"; do
    if [ "${j%%|*}" = "$1" ]; then echo "$j" | cut -d'|' -f"$2"; return; fi
  done
}

binary_of() { # JOB-ID
  case "$(job_field "$1" 2)" in
    cpu) echo "$game" ;;
    *) local a; a="$(job_field "$1" 3)"; echo "$bin/bench_${a%% *}" ;;
  esac
}

command_of() { # JOB-ID: the command line, one word a line
  local kind args b filter
  kind="$(job_field "$1" 2)"
  args="$(job_field "$1" 3)"
  b="$(binary_of "$1")"
  case "$kind" in
    win)
      filter="${args#* }"
      printf '%s\n' "$b" "--window" "$window" "--benchmark_format=json" "--benchmark_filter=$filter"
      for a in $bench_args; do printf '%s\n' "$a"; done ;;
    head)
      printf '%s\n' "$b" "--benchmark_format=json" "--benchmark_min_time=$head_min_time" ;;
    text)
      printf '%s\n' "$b" "--window" "$window"
      if [ "$1" = window ] && [ "$quick" = 1 ]; then printf '%s\n' --frames 60; fi
      for a in $bench_args; do printf '%s\n' "$a"; done ;;
    cpu)
      printf '%s\n' "$b" --window "$window"
      for a in $args; do [ "$a" = aim ] || printf '%s\n' "$a"; done
      for a in $bench_args; do printf '%s\n' "$a"; done ;;
  esac
}

# Whether --only keeps a job, and a row (a section always; a row when all
# its jobs are kept).
wanted() { [ -z "$only" ] || [[ "$1" =~ $only ]]; }
wanted_row() {
  local kind label job rest j
  IFS='|' read -r kind label job rest <<<"$1"
  [ "$kind" = section ] && return 0
  for j in $job; do wanted "$j" || return 1; done
}

# --- Dry run: the rows and the commands ------------------------------------
if [ "$dry" = 1 ]; then
  missing=0
  echo "rows:"
  for r in "${rows[@]}"; do
    [ "$benches" = 1 ] || break
    IFS='|' read -r kind label job _ <<<"$r"
    label="${label//WINDOW/$window}" label="${label//SECONDS/$seconds}"
    [ "$kind" = section ] && { echo "  -- $label"; continue; }
    wanted_row "$r" && echo "  $label"
  done
  [ "$rebuild" = 1 ] && echo "  Touch $touch_hpp, rebuild" && echo "  Touch $touch_cpp, rebuild"
  echo "commands (each run $reps times):"
  for j in "${jobs_list[@]}"; do
    [ "$benches" = 1 ] || break
    id="${j%%|*}"
    wanted "$id" || continue
    echo "  $id: $(command_of "$id" | tr '\n' ' ')"
    b="$(binary_of "$id")"
    if [ ! -x "$b" ]; then echo "report.sh: missing $b" >&2; missing=1; fi
  done
  for t in "$touch_hpp" "$touch_cpp"; do
    if [ "$rebuild" = 1 ] && [ ! -f "$src/$t" ]; then echo "report.sh: missing $src/$t" >&2; missing=1; fi
  done
  exit "$missing"
fi

# --- Run everything in a display of its own ---------------------------------
for tool in jq xvfb-run; do
  command -v "$tool" >/dev/null || { echo "report.sh: needs $tool (bash scripts/setup.sh)" >&2; exit 1; }
done
if [ -z "${PW_REPORT_INSIDE:-}" ] && [ "$benches" = 1 ] && [ -z "$from" ]; then
  w="${window%x*}" h="${window#*x}"
  screen="$((w > 1920 ? w : 1920))x$((h > 1080 ? h : 1080))x24"
  wrap=()
  [ -n "$pin" ] && wrap=(taskset -c "$pin")
  PW_REPORT_INSIDE=1 LOAD_BEFORE="$(cut -d' ' -f1-3 /proc/loadavg)" exec "${wrap[@]}" \
    xvfb-run -a -s "-screen 0 $screen -noreset -nolisten tcp" bash "$0" "${original_args[@]}"
fi

export LP_NUM_THREADS=2 ALSOFT_DRIVERS=null PW_BENCH_MIN_TIME="$win_min_time"
LOAD_BEFORE="${LOAD_BEFORE:-$(cut -d' ' -f1-3 /proc/loadavg)}"
[ -n "$graphics" ] && export PW_BENCH_GRAPHICS="$graphics"
if [ -n "$from" ]; then
  # An earlier run: its outputs and what its header said.
  out="$from"
  # shellcheck disable=SC1091
  . "$out/header.env" || exit 1
else
  out="$(mktemp -d "${TMPDIR:-/tmp}/pellwick-report-XXXXXX")"
  started="$(date -u '+%Y-%m-%d %H:%M UTC')"
  commit="$(git -C "$src" rev-parse --short HEAD 2>/dev/null || echo unknown)"
  dirty="$(git -C "$src" status --porcelain --untracked-files=no 2>/dev/null | grep -q . && echo ", uncommitted changes")"
  declare -p started commit dirty LOAD_BEFORE >"$out/header.env"
fi
job_timeout=$([ "$quick" = 1 ] && echo 180 || echo 900)

# The game in a window for a few seconds to settle, then the CPU seconds
# its process (all threads) used over `seconds`, divided by them.
run_cpu() { # JOB-ID OUTPUT-FILE
  local data="$out/data-$1" replay="" pid
  rm -rf "$data" && mkdir -p "$data"
  # A player who chose the first slingshot and has seen the level's start panel.
  "$game" --headless --frames 1 --scene 0_Menu --data-dir "$data" >/dev/null 2>&1 || return 1
  command -v sqlite3 >/dev/null &&
    sqlite3 "$data/preferences.db" "insert or replace into preferences values
      ('SlingShot','int',1),('ArcadeSkipHelp','int',1)" 2>/dev/null
  if [ "$(job_field "$1" 4)" = aim ]; then
    replay="$out/aim.replay"
    # Press on the field and keep aiming, the pointer sweeping slowly
    # while the pull is held, to the end of the run.
    awk -v until="$(awk -v s="$seconds" 'BEGIN { print s + 6 }')" 'BEGIN {
      print "1.0 down 0.50 0.45"
      for (t = 1.1; t < until; t += 1 / 30)
        printf "%.3f move %.4f %.4f\n", t, 0.55 + 0.05 * sin(t), 0.32 + 0.03 * cos(t) }' >"$replay"
  fi
  local cmd=()
  mapfile -t cmd < <(command_of "$1")
  "${cmd[@]}" --data-dir "$data" ${replay:+--replay "$replay"} >"$2.log" 2>&1 &
  pid=$!
  sleep 3
  local hz t0 t1 x0 x1 w0 w1 xserver
  hz="$(getconf CLK_TCK)"
  # The X server this script runs under (a child of xvfb-run), which
  # receives every presented frame: its share is reported beside the game's.
  xserver="$(pgrep -P "$PPID" Xvfb 2>/dev/null | head -1)"
  ticks() { [ -n "$1" ] && awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null; }
  t0="$(ticks "$pid")" x0="$(ticks "$xserver")" w0="$(date +%s.%N)"
  sleep "$seconds"
  t1="$(ticks "$pid")" x1="$(ticks "$xserver")" w1="$(date +%s.%N)"
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$t0" ] && [ -n "$t1" ] || return 1
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v w0="$w0" -v w1="$w1" \
    'BEGIN { printf "cores %.3f\n", (b - a) / hz / (w1 - w0) }' >"$2"
  if [ -n "$x0" ] && [ -n "$x1" ]; then
    awk -v a="$x0" -v b="$x1" -v hz="$hz" -v w0="$w0" -v w1="$w1" \
      'BEGIN { printf "xserver %.3f\n", (b - a) / hz / (w1 - w0) }' >>"$2"
  fi
}

run_job() { # JOB-ID REP
  local id="$1" file="$out/$1.$2" kind cmd=()
  kind="$(job_field "$id" 2)"
  if [ "$kind" = cpu ]; then
    run_cpu "$id" "$file" && echo 0 >"$file.rc" || echo 1 >"$file.rc"
    return
  fi
  mapfile -t cmd < <(command_of "$id")
  timeout "$job_timeout" "${cmd[@]}" >"$file" 2>"$file.err"
  echo $? >"$file.rc"
}

echo "report: raw outputs in $out" >&2
for rep in $(seq 1 "$reps"); do
  [ "$benches" = 1 ] && [ -z "$from" ] || break
  for j in "${jobs_list[@]}"; do
    id="${j%%|*}"
    wanted "$id" && echo "report: repetition $rep/$reps: $id" >&2
    wanted "$id" && run_job "$id" "$rep"
  done
done

# --- Extraction -------------------------------------------------------------
ok() { [ -f "$1.rc" ] && [ "$(cat "$1.rc")" = 0 ]; }

# A field of the first benchmark whose name matches, real_time in µs.
gb_value() { # FILE NAME-REGEX FIELD
  ok "$1" || return
  jq -r --arg re "$2" --arg f "$3" '
    [.benchmarks[] | select((.name | test($re))
       and (.run_type == "iteration" or .aggregate_name == "median") and (.error_occurred | not))][0]
    | if . == null then empty
      elif $f == "real_us" then .real_time * ({"ns": 0.001, "us": 1, "ms": 1000, "s": 1e6}[.time_unit])
      else (.[$f] // empty) end' "$1" 2>/dev/null
}

text_value() { # FILE FIGURE
  ok "$1" || return
  case "$2" in
    showroom) sed -n 's/^showroom at .*: \([0-9.]*\) ms a frame.*/\1/p' "$1" ;;
    clear) sed -n 's/^ *clear only[^:]*: \([0-9.]*\) ms a frame.*/\1/p' "$1" ;;
    unpaced) sed -n 's/^ *unpaced: \([0-9.]*\) ms a frame.*/\1/p' "$1" ;;
    paced_cores) sed -n 's/^ *paced at [0-9]* fps: [0-9.]* ms a frame, \([0-9.]*\) cores.*/\1/p' "$1" ;;
  esac | head -1
}

median() { # values on stdin, one a line; prints nothing for none
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# Per repetition, a value of a job; "rep value" lines.
per_rep() { # JOB KIND NAME FIELD
  local rep f v
  for rep in $(seq 1 "$reps"); do
    f="$out/$1.$rep"
    case "$2" in
      gb) v="$(gb_value "$f" "$3" "$4")" ;;
      text) v="$(text_value "$f" "$3")" ;;
      cpu) v="$(ok "$f" && sed -n "s/^${3:-cores} //p" "$f")" ;;
    esac
    # Zero-padded: `join` needs the keys sorted as text.
    [ -n "$v" ] && printf '%03d %s\n' "$rep" "$v"
  done
}

med_of() { per_rep "$@" | cut -d' ' -f2 | median; }

# The median over repetitions of value / clear value of the same repetition.
ratio_of() { # JOB KIND NAME FIELD CLEAR-JOB CLEAR-NAME
  join <(per_rep "$1" "$2" "$3" "$4") <(per_rep "$5" "$2" "$6" "$4") |
    awk '$3 > 0 { print $2 / $3 }' | median
}

fmt() { # NUMBER DECIMALS [SUFFIX]
  [ -n "$1" ] || { echo "failed"; return; }
  awk -v v="$1" -v d="$2" -v s="${3:-}" 'BEGIN { printf "%.*f%s\n", d, v, s }'
}
count_ok() { per_rep "$@" | wc -l; }
note_partial() { # JOB KIND NAME FIELD: "*" when some repetitions failed
  local n; n="$(count_ok "$@")"
  [ "$n" -gt 0 ] && [ "$n" -lt "$reps" ] && echo " ($n/$reps)"
}

# Six cells; the last (pixels drawn) only the windowed frames through the
# game's display fill.
row() { printf '| %s | %s | %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" "$5" "${6:-}"; }

print_row() {
  local kind label job name cjob cname
  IFS='|' read -r kind label job name cjob cname <<<"$1"
  label="${label//WINDOW/$window}"
  label="${label//SECONDS/$seconds}"
  case "$kind" in
    section) row "**$label**" "" "" "" "" ;;
    win)
      local f="$out/$job" mean p50 p99 ratio
      mean="$(med_of "$job" gb "$name" real_us)"
      p50="$(med_of "$job" gb "$name" p50_ms)"
      p99="$(med_of "$job" gb "$name" p99_ms)"
      ratio="$(ratio_of "$job" gb "$name" real_us "$cjob" "$cname")"
      local scene_px ui_px drawn=""
      scene_px="$(med_of "$job" gb "$name" scene_windows)"
      ui_px="$(med_of "$job" gb "$name" interface_windows)"
      [ -n "$scene_px" ] && drawn="$(fmt "$scene_px" 2) + $(fmt "${ui_px:-0}" 2)"
      row "$label$(note_partial "$job" gb "$name" real_us)" \
        "$(fmt "${mean:+$(awk -v v="$mean" 'BEGIN { print v / 1000 }')}" 2)" \
        "$(fmt "$p50" 2)" "$(fmt "$p99" 2)" "$(fmt "$ratio" 2 ×)" "$drawn" ;;
    text)
      local v ratio
      v="$(med_of "$job" text "$name")"
      if [ -n "$cjob" ]; then
        ratio="$(ratio_of "$job" text "$name" "" "$cjob" "$cname")"
        row "$label" "$(fmt "$v" 2)" "" "" "$(fmt "$ratio" 2 ×)"
      else
        row "$label" "$(fmt "$v" 2 " cores")" "" "" ""
      fi ;;
    cpu)
      local x
      x="$(med_of "$job" cpu xserver "")"
      row "$label$(note_partial "$job" cpu cores "")" \
        "$(fmt "$(med_of "$job" cpu cores "")" 2 " cores")${x:+ (X server $(fmt "$x" 2))}" "" "" "" ;;
    head)
      row "$label$(note_partial "$job" gb "$name" real_us)" \
        "$(fmt "$(med_of "$job" gb "$name" real_us)" 1)" \
        "$(fmt "$(med_of "$job" gb "$name" p50_us)" 1)" \
        "$(fmt "$(med_of "$job" gb "$name" p99_us)" 1)" "" ;;
    chunks)
      # Counted at the moment itself, and half a second later at the end
      # of the bench's measured frames.
      # Of the awake ones, those still in the air; five seconds after the
      # break, how long after landing the pieces fell asleep.
      local awake later chunks flying p90 max
      awake="$(med_of "$job" gb "$name" awake_at_moment)"
      later="$(med_of "$job" gb "$name" awake)"
      chunks="$(med_of "$job" gb "$name" chunks)"
      flying="$(med_of "$job" gb "$name" flying_at_moment)"
      p90="$(med_of "$job" gb "$name" sleep_after_landing_p90_s)"
      max="$(med_of "$job" gb "$name" sleep_after_landing_max_s)"
      if [ -n "$awake" ] && [ -n "$chunks" ]; then
        row "$label" "$(awk -v a="$awake" -v c="$chunks" -v l="${later:-0}" -v f="$flying" \
          -v p="$p90" -v m="$max" 'BEGIN {
          printf "%.1f of %d (%.0f %%)", a, c, (c > 0 ? 100 * a / c : 0)
          if (f != "") printf ", %.1f still in the air", f
          printf ", %.1f 0.5 s later", l
          if (p != "") printf "; of those asleep, 90 %% slept within %.2f s of landing, all within %.2f s", p, m }')" \
          "" "" ""
      else
        row "$label" failed "" "" ""
      fi ;;
    worst)
      local best="" best_label="" j r
      for j in $job; do
        r="$(ratio_of "$j" gb . real_us "${j%%.*}.clear" .)"
        [ -n "$r" ] || continue
        if [ -z "$best" ] || awk -v a="$r" -v b="$best" 'BEGIN { exit !(a > b) }'; then
          best="$r" best_label="$j"
        fi
      done
      row "**$label**" "${best_label:-failed}" "" "" "$(fmt "$best" 2 ×)" ;;
    heaviest)
      local top="" top_name="" j f names n v break_p99
      for j in $job; do
        f="$out/$j.1"
        ok "$f" || continue
        names="$(jq -r '.benchmarks[] | select(.run_type == "iteration") | .name' "$f" 2>/dev/null)"
        while IFS= read -r n; do
          [ -n "$n" ] || continue
          v="$(med_of "$j" gb "^${n//\//\\/}\$" real_us)"
          [ -n "$v" ] || continue
          if [ -z "$top" ] || awk -v a="$v" -v b="$top" 'BEGIN { exit !(a > b) }'; then
            top="$v" top_name="$n"
          fi
        done <<<"$names"
      done
      break_p99="$(med_of h.broken gb '^BM_BrokenArcadeFrame/phase:1/' p99_us)"
      row "**$label**" "$(fmt "$top" 1 " µs") / $(fmt "$break_p99" 1 " µs")" "${top_name:-}" "" "" ;;
    all)
      local f="$out/$job.1" names n
      if ! ok "$f"; then row "$label" failed "" "" ""; return; fi
      names="$(jq -r '.benchmarks[] | select(.run_type == "iteration" or .aggregate_name == "median")
                      | .name' "$f" 2>/dev/null)"
      while IFS= read -r n; do
        [ -n "$n" ] || continue
        row "$n" "$(fmt "$(med_of "$job" gb "^${n//\//\\/}\$" real_us)" 2 " µs")" "" "" ""
      done <<<"$names" ;;
  esac
}

# --- Rebuilds ---------------------------------------------------------------
# Seconds, units compiled and executables linked for a rebuild after
# touching FILE, with the compiler cache off: an edit changes what a
# touch does not, and a cache would hide the compile.
time_rebuild() { # FILE LOG
  cmake --build "$build" -j "$jobs" >/dev/null 2>&1 || return 1
  touch "$src/$1" || return 1
  local t0 t1
  t0="$(date +%s.%N)"
  CCACHE_DISABLE=1 cmake --build "$build" -j "$jobs" >"$2" 2>&1 || return 1
  t1="$(date +%s.%N)"
  awk -v a="$t0" -v b="$t1" -v u="$(grep -c 'Building CXX object' "$2")" \
    -v l="$(grep -c 'Linking CXX executable' "$2")" \
    'BEGIN { printf "%.1f s, %d units, %d executables linked\n", b - a, u, l }'
}

# --- The table ---------------------------------------------------------------
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
rebuild_rows=()
if [ "$rebuild" = 1 ]; then
  for t in "$touch_hpp" "$touch_cpp"; do
    echo "report: rebuild after touching $t" >&2
    v="$(time_rebuild "$t" "$out/rebuild-$(basename "$t").log")" || v=failed
    rebuild_rows+=("Touch \`$t\`, rebuild (-j $jobs)|$v")
  done
fi

echo
echo "Pellwick benches, $commit$dirty, $started"
echo
echo "Window $window, LP_NUM_THREADS=2 (Mesa's software renderer), medians of $reps separate" \
  "process(es) per figure$([ "$quick" = 1 ] && echo ", quick (short cases)")," \
  "$(nproc) cores$([ -n "$pin" ] && echo ", pinned to $pin")$([ -n "$graphics" ] && echo ", graphics $graphics")$([ -n "$only" ] && echo ", only $only")$([ -n "$bench_args" ] && echo ", bench args: $bench_args")." \
  "Load average (1, 5, 15 min): ${LOAD_BEFORE:-?} at the start, $load_after at the end" \
  "$([ "$rebuild" = 1 ] && echo "(before the rebuilds), $(cut -d' ' -f1-3 /proc/loadavg) after them")" |
  sed 's/ *$/./' 
echo "Ratios: each frame against the clear-only frame of the same bench in the same repetition."
echo "Pixels drawn: the 3D scene's and the interface's, in window-fulls, counted in one frame after"
echo "the timed ones (each pixel that passed the depth test, once for every layer drawn over it)."
echo
row "Figure" "Mean" "p50" "p99" "× clear-only" "Pixels drawn (3D + interface)"
row "---" "---:" "---:" "---:" "---:" "---:"
if [ "$benches" = 1 ]; then
  for r in "${rows[@]}"; do wanted_row "$r" && print_row "$r"; done
fi
if [ "${#rebuild_rows[@]}" -gt 0 ]; then
  row "**Rebuilds (compiler cache off)**" "" "" "" ""
  for r in "${rebuild_rows[@]}"; do row "${r%%|*}" "${r#*|}" "" "" ""; done
fi
echo
echo "report: raw outputs in $out" >&2
exit
}
