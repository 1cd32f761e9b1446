# shellcheck shell=bash
# Sourced by play.sh: reads a CMake build's output on stdin and shows only
# how far it is, as one line that counts up ("play: building the game 42%")
# on a terminal, or a line at each tenth elsewhere. Understands the
# Makefile generator's "[ 42%]" and Ninja's "[12/345]". Nothing is shown
# when the build has nothing to compile.
show_build_progress() {
  local label="$1" line percent shown=-1 working=0 tty=0
  [ -t 2 ] && tty=1
  while IFS= read -r line; do
    case "$line" in
      *"Building "*|*"Linking "*) working=1 ;;
    esac
    percent=""
    if [[ "$line" =~ ^\[\ *([0-9]+)%\] ]]; then
      percent="${BASH_REMATCH[1]}"
    elif [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ "${BASH_REMATCH[2]}" -gt 0 ]; then
      percent=$((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))
    fi
    if [ "$working" -eq 0 ] || [ -z "$percent" ]; then continue; fi
    if [ "$tty" -eq 1 ]; then
      [ "$percent" -ne "$shown" ] && printf '\r%s %3d%%' "$label" "$percent" >&2
      shown="$percent"
    elif [ $((percent / 10)) -gt $((shown / 10)) ] || [ "$shown" -lt 0 ]; then
      printf '%s %d%%\n' "$label" "$percent" >&2
      shown="$percent"
    fi
  done
  if [ "$tty" -eq 1 ] && [ "$shown" -ge 0 ]; then printf '\n' >&2; fi
  return 0
}
