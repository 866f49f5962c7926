#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster for the Wendlass tests and benchmarks.
#   pg-test-cluster.sh start   creates (first time) and starts it; prints a libpq URL
#   pg-test-cluster.sh stop    stops it and deletes its files
#   pg-test-cluster.sh url     prints the URL again
# Idempotent: start on a running cluster only prints the URL, stop on none does nothing.
# Settings: WENDLASS_PG_DIR (default /tmp/wendlass-pg), WENDLASS_PG_PORT (default 55432).
# The cluster trusts local connections and runs without fsync: for tests only.
set -euo pipefail

dir="${WENDLASS_PG_DIR:-/tmp/wendlass-pg}"
port="${WENDLASS_PG_PORT:-55432}"
bin="${WENDLASS_PG_BIN:-/usr/lib/postgresql/15/bin}"
url="postgresql://postgres@127.0.0.1:${port}/postgres"

# initdb refuses to run as root, so root runs the cluster as the postgres user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

running() { [ -f "$dir/data/postmaster.pid" ] && as_owner "$bin/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; }

start() {
  if running; then echo "$url"; return 0; fi
  mkdir -p "$dir/sock"
  if [ "$(id -u)" -eq 0 ]; then chown -R postgres "$dir"; fi
  if [ ! -f "$dir/data/PG_VERSION" ]; then
    rm -rf "$dir/data"
    as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 -N >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
  fi
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
    -o "-k $dir/sock -p $port -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
  echo "$url"
}

stop() {
  if running; then as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null; fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  url) echo "$url" ;;
  *) echo "usage: $0 start|stop|url" >&2; exit 2 ;;
esac
