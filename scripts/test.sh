#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs every test: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
# The server's suite also runs against a throwaway PostgreSQL cluster.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

JOBS=$(nproc)
export DBUS_SESSION_BUS_ADDRESS=disabled:
export MESA_SHADER_CACHE_DIR="${MESA_SHADER_CACHE_DIR:-/tmp/spindrel-mesa-cache}"

pg_started=0
cleanup() {
  if [ "$pg_started" = 1 ] && [ -x server/scripts/pg-test-cluster.sh ]; then
    server/scripts/pg-test-cluster.sh stop >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
if [ -x server/scripts/pg-test-cluster.sh ]; then
  WENDLASS_TEST_PG_URL="$(server/scripts/pg-test-cluster.sh start)"
  export WENDLASS_TEST_PG_URL
  pg_started=1
fi

status=0
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
  (cd "$dir" && ctest --output-on-failure -j"$JOBS" --timeout 600) || status=1
}

echo "== normal build"
run_suite build
echo "== sanitizer build (ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1 run_suite build-asan -DSPINDREL_SANITIZE=ON -DSPINDREL_BUILD_BENCH=OFF
exit $status
