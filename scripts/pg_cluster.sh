#!/usr/bin/env bash
# A private PostgreSQL cluster in a folder of its own, reached only through
# a unix socket in that folder (no TCP port). Used by scripts/serve.sh and
# by the server's tests.
#
#   pg_cluster.sh start DIR   initdb DIR/db on first use, start it, create
#                             the database "pellwick"; prints the connection
#                             string on stdout
#   pg_cluster.sh stop DIR    stop it (nothing to do when it is not running)
#
# PostgreSQL refuses to run as root: started as root, the cluster runs as
# PW_PG_USER (default "nobody"), who is given DIR. PW_PG_AUTH is the
# socket's authentication, "peer" (default: only the OS user of the same
# name) or "trust" (anyone who can open the folder, which only its owner
# and root can).
set -euo pipefail

command="${1:-}"
dir="${2:-}"
if [ -z "$command" ] || [ -z "$dir" ]; then
  echo "usage: pg_cluster.sh start|stop DIR" >&2
  exit 2
fi

# The newest installed server's programs.
pg_bin() {
  local found
  found="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
  if [ -n "$found" ] && [ -x "$found/initdb" ]; then
    echo "$found"
  elif command -v initdb >/dev/null 2>&1; then
    dirname "$(command -v initdb)"
  fi
}
bin="$(pg_bin)"
if [ -z "$bin" ]; then
  echo "pg_cluster: PostgreSQL's server programs (initdb, pg_ctl) are not installed" >&2
  exit 3
fi

# Runs a command as the cluster's owner.
owner="$(id -un)"
as_owner() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  owner="${PW_PG_USER:-nobody}"
  as_owner() { runuser -u "$owner" -- "$@"; }
fi

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
socket="$dir/socket"

case "$command" in
  start)
    if [ "$(id -u)" -eq 0 ]; then
      chown "$owner" "$dir"
    fi
    chmod 700 "$dir"
    as_owner mkdir -p "$socket"
    if [ ! -f "$dir/db/PG_VERSION" ]; then
      as_owner "$bin/initdb" -D "$dir/db" -U "$owner" --auth-local="${PW_PG_AUTH:-peer}" \
        --auth-host=reject -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
        cat "$dir/initdb.log" >&2
        exit 1
      }
      {
        echo "listen_addresses = ''"
        echo "unix_socket_directories = '$socket'"
        echo "max_connections = 200"
        if [ -n "${PW_PG_FAST:-}" ]; then
          # Test clusters: nothing needs to survive a power cut.
          echo "fsync = off"
          echo "synchronous_commit = off"
          echo "full_page_writes = off"
        fi
      } | as_owner tee -a "$dir/db/postgresql.conf" >/dev/null
    fi
    if ! as_owner "$bin/pg_ctl" -D "$dir/db" status >/dev/null 2>&1; then
      as_owner "$bin/pg_ctl" -D "$dir/db" -l "$dir/postgres.log" -w -t 60 start >/dev/null || {
        tail -20 "$dir/postgres.log" >&2
        exit 1
      }
    fi
    if ! as_owner "$bin/psql" -h "$socket" -U "$owner" -d postgres -tAc \
      "SELECT 1 FROM pg_database WHERE datname = 'pellwick'" | grep -q 1; then
      as_owner "$bin/createdb" -h "$socket" -U "$owner" pellwick
    fi
    echo "host=$socket user=$owner dbname=pellwick"
    ;;
  stop)
    if [ -f "$dir/db/PG_VERSION" ] && as_owner "$bin/pg_ctl" -D "$dir/db" status >/dev/null 2>&1; then
      as_owner "$bin/pg_ctl" -D "$dir/db" -m fast -w stop >/dev/null
    fi
    ;;
  *)
    echo "usage: pg_cluster.sh start|stop DIR" >&2
    exit 2
    ;;
esac
