#!/usr/bin/env bash
# Runs the leaderboard server in the foreground on this machine:
#   bash scripts/serve.sh [--data DIR] [--port N]
# Installs what is missing (PostgreSQL among it), builds pellwick-server and
# pellwick-verifier in the optimized tree, starts a private PostgreSQL
# cluster in DIR/cluster (reached only through a unix socket there, no TCP
# port), then the server on 127.0.0.1:N (default 8740) and one verifier.
# Ctrl+C or SIGTERM stops all three.
#
# DIR defaults to $XDG_DATA_HOME/pellwick-server (~/.local/share/pellwick-server);
# as root, to /var/lib/pellwick-server. Neither PostgreSQL nor the server
# runs as root: started as root, they run as the system user "pellwick",
# created when missing, who is given DIR.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/release_tree.sh
source "$root/scripts/release_tree.sh"
# shellcheck source=scripts/build_progress.sh
source "$root/scripts/build_progress.sh"

usage() {
  echo "usage: serve.sh [--data DIR] [--port N]" >&2
  exit 2
}
data=""
port=8740
while [ $# -gt 0 ]; do
  case "$1" in
    --data) [ $# -ge 2 ] || usage; data="$2"; shift 2 ;;
    --port) [ $# -ge 2 ] || usage; port="$2"; shift 2 ;;
    *) usage ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "serve: --port takes a port number (1 to 65535)" >&2
  exit 2
fi
as_root=0
[ "$(id -u)" -eq 0 ] && as_root=1
if [ -z "$data" ]; then
  if [ "$as_root" -eq 1 ]; then
    data=/var/lib/pellwick-server
  else
    data="${XDG_DATA_HOME:-$HOME/.local/share}/pellwick-server"
  fi
fi
mkdir -p "$data"
data="$(cd "$data" && pwd)"

bash "$root/scripts/setup.sh"

build="$release_tree"
log="$build/serve-build-output.txt"
mkdir -p "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "serve: configuring $build" >&2
  cmake -S "$root" -B "$build" "${release_options[@]}" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
if ! cmake --build "$build" --target pellwick-server pellwick-verifier -j "$(nproc)" 2>&1 |
  tee "$log" | show_build_progress "serve: building the server"; then
  grep -E -A4 'error' "$log" | head -60 >&2
  echo "serve: the build failed; its output is in $log" >&2
  exit 1
fi

# Who runs the cluster and the programs, and from where.
bin="$build"
run=()
if [ "$as_root" -eq 1 ]; then
  user=pellwick
  if ! id -u "$user" >/dev/null 2>&1; then
    echo "serve: creating the system user $user" >&2
    useradd --system --no-create-home --home-dir "$data" --shell /usr/sbin/nologin "$user"
  fi
  chown "$user" "$data"
  # A copy of the programs and the game's libraries they load, which the
  # user can read wherever this checkout is.
  rm -rf "$data/bin"
  mkdir -p "$data/bin/lib"
  cp "$build/pellwick-server" "$build/pellwick-verifier" "$data/bin/"
  if compgen -G "$build/lib/*.so" >/dev/null; then cp "$build"/lib/*.so "$data/bin/lib/"; fi
  chown -R "$user" "$data/bin"
  bin="$data/bin"
  export LD_LIBRARY_PATH="$data/bin/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  run=(setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --)
  export PW_PG_USER="$user"
fi

server_pid=""
verifier_pid=""
stop_all() {
  trap - INT TERM EXIT
  echo "serve: stopping" >&2
  for pid in $server_pid $verifier_pid; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in $server_pid $verifier_pid; do wait "$pid" 2>/dev/null || true; done
  bash "$root/scripts/pg_cluster.sh" stop "$data/cluster" || true
  echo "serve: stopped the server, the verifier and the database" >&2
}
trap stop_all EXIT
trap 'exit 0' INT TERM

echo "serve: starting the database in $data/cluster" >&2
PELLWICK_DB="$(PW_PG_AUTH=peer bash "$root/scripts/pg_cluster.sh" start "$data/cluster")"
export PELLWICK_DB
export PELLWICK_LISTEN="127.0.0.1:$port"

"${run[@]}" "$bin/pellwick-server" &
server_pid=$!
# The verifier starts once the server has applied the schema.
for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "serve: the server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
"${run[@]}" "$bin/pellwick-verifier" &
verifier_pid=$!
echo "serve: serving http://127.0.0.1:$port (data in $data; Ctrl+C stops)" >&2
# Ends when either program does, or on a signal.
wait -n "$server_pid" "$verifier_pid" || true
