#!/usr/bin/env bash
# pellwick-server and pellwick-verifier as programs: they refuse root and a
# missing database address, and the server serves the tests' cluster
# (fixture server_db), prints its address and stops on SIGTERM. Between
# those, the game itself plays a recorded win of level 1 headless with
# --services: it signs in, submits the run, and the verifier puts it on the
# board.
#   server_cli_test.sh SERVER VERIFIER GAME
set -uo pipefail
server="$1"
verifier="$2"
game="$3"
replays="$(cd "$(dirname "${BASH_SOURCE[0]}")/../app/replays" && pwd)"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work="$(mktemp -d)"
chmod 755 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

cluster="${TMPDIR:-/tmp}/pellwick-pg-${PELLWICK_TEST_CLUSTER:-}"
if [ ! -S "$cluster/socket/.s.PGSQL.5432" ]; then
  if ! ls /usr/lib/postgresql/*/bin/initdb >/dev/null 2>&1 && ! command -v initdb >/dev/null; then
    echo "PostgreSQL is not installed: skipping"
    exit 0
  fi
  echo "FAIL: the tests' cluster is not running in $cluster (run through ctest)" >&2
  exit 1
fi
owner="$(stat -c %U "$cluster/db")"
database="host=$cluster/socket user=$owner dbname=pellwick"

# The programs run as an ordinary user; as root, the tests run them as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  for program in "$server" "$verifier"; do
    PELLWICK_DB="$database" "$program" >"$work/root.out" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "$(basename "$program") as root exited $status, not 1"
    grep -q "refusing to run as root" "$work/root.out" || fail "$(basename "$program") as root said: $(cat "$work/root.out")"
  done
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  # A checkout nobody can read (under /root, say): run copies of the
  # programs and of the game's libraries they load.
  if ! "${as_user[@]}" test -x "$server"; then
    mkdir -p "$work/bin/lib"
    cp "$server" "$verifier" "$work/bin/"
    lib="$(dirname "$server")/lib"
    if compgen -G "$lib/*.so" >/dev/null; then cp "$lib"/*.so "$work/bin/lib/"; fi
    chmod -R a+rX "$work/bin"
    server="$work/bin/$(basename "$server")"
    verifier="$work/bin/$(basename "$verifier")"
    export LD_LIBRARY_PATH="$work/bin/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  fi
fi

for program in "$server" "$verifier"; do
  env -u PELLWICK_DB "${as_user[@]}" "$program" >"$work/nodb.out" 2>&1
  status=$?
  [ "$status" -eq 2 ] || fail "$(basename "$program") without PELLWICK_DB exited $status, not 2"
  grep -q "PELLWICK_DB" "$work/nodb.out" || fail "$(basename "$program") without PELLWICK_DB said: $(cat "$work/nodb.out")"
done

# Serving on a free port of loopback: the line it prints names the port.
PELLWICK_DB="$database" PELLWICK_LISTEN=127.0.0.1:0 "${as_user[@]}" "$server" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
pids+=("$server_pid")
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's|^pellwick-server: serving http://127.0.0.1:\([0-9]*\)$|\1|p' "$work/server.out")"
  [ -n "$port" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$port" ]; then
  fail "the server printed no address: $(cat "$work/server.out" "$work/server.err")"
else
  reply="$(curl -s -X POST "http://127.0.0.1:$port/v1/session" -d '{"name": "Cli"}')"
  [ "$(jq -r '.token | length' <<<"$reply")" = 64 ] || fail "sign-in answered: $reply"
  reply="$(curl -s "http://127.0.0.1:$port/v1/achievements")"
  [ "$(jq -r '.error' <<<"$reply")" != null ] || fail "no token was not an error: $reply"
fi
PELLWICK_DB="$database" "${as_user[@]}" "$verifier" >"$work/verifier.out" 2>&1 &
verifier_pid=$!
pids+=("$verifier_pid")
for _ in $(seq 1 100); do
  grep -q "waiting for runs" "$work/verifier.out" && break
  sleep 0.1
done
grep -q "waiting for runs" "$work/verifier.out" || fail "the verifier did not start: $(cat "$work/verifier.out")"

# A player's run: the first slingshot equipped, then level 1 won with the
# game signed in to this server.
if [ -n "$port" ]; then
  printf '4.30 press Button_Shop_Open\n4.50 press UseSling1\n4.70 key escape down\n' >"$work/equip.replay"
  "$game" --headless --frames 400 --fixed-dt 0.02 --replay "$work/equip.replay" \
    --data-dir "$work/player" 2>"$work/equip.err" || fail "equipping the first slingshot failed"
  "$game" --headless --services "http://127.0.0.1:$port" --scene 1_Arcade --frames 1000 \
    --fixed-dt 0.0166 --seed 5 --replay "$replays/arcade_level1_win.replay" \
    --data-dir "$work/player" 2>"$work/game.err" || fail "the game's run failed: $(tail -5 "$work/game.err")"
  grep -q ' O level 1 complete: score 28' "$work/game.err" || fail "the game did not win level 1"
  token="$(curl -s -X POST "http://127.0.0.1:$port/v1/session" -d '{"name": "Watcher"}' | jq -r .token)"
  board=""
  for _ in $(seq 1 300); do
    board="$(curl -s -H "Authorization: Bearer $token" \
      "http://127.0.0.1:$port/v1/leaderboards/pellwick_arcade_level_1")"
    [ "$(jq '.entries | length' <<<"$board")" = 1 ] && break
    sleep 0.1
  done
  [ "$(jq '.entries[0].score' <<<"$board")" = 28 ] ||
    fail "the game's run is not on the board: $board; the verifier said: $(cat "$work/verifier.out")"
fi

for pid in "$server_pid" "$verifier_pid"; do
  kill -TERM "$pid"
  wait "$pid"
  status=$?
  [ "$status" -eq 0 ] || fail "a program stopped by SIGTERM exited $status"
done
pids=()
grep -q "stopping (signal 15)" "$work/server.err" || fail "the server did not say it stopped: $(cat "$work/server.err")"

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
echo "server_cli: the programs refuse what they should, serve and stop"
