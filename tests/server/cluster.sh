#!/usr/bin/env bash
# The server tests' PostgreSQL cluster (CTest fixture "server_db"): started
# before them in a temporary folder named by KEY, stopped and removed after.
#   cluster.sh start|stop KEY
# Without PostgreSQL it says so and succeeds; the tests then skip.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
script="$here/../../scripts/pg_cluster.sh"
dir="${TMPDIR:-/tmp}/pellwick-pg-$2"
case "$1" in
  start)
    rm -rf "$dir"
    status=0
    PW_PG_AUTH=trust PW_PG_FAST=1 bash "$script" start "$dir" >/dev/null || status=$?
    if [ "$status" -eq 3 ]; then
      rm -rf "$dir"
      echo "PostgreSQL is not installed: the server's database tests will skip"
      exit 0
    fi
    [ "$status" -eq 0 ] && echo "test cluster running in $dir"
    exit "$status"
    ;;
  stop)
    if [ -d "$dir" ]; then
      bash "$script" stop "$dir" || true
      rm -rf "$dir"
    fi
    ;;
esac
