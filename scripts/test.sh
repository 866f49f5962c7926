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

# Tests that draw through the system's OpenGL stack (Mesa and its LLVM).
GL_TESTS='WindowedRender|ShotRender'

status=0
build_tree() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}
run_ctest() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j"$JOBS" --timeout 600 "$@") || status=1
}

echo "== normal build"
build_tree build
run_ctest build

echo "== sanitizer build (ASan + UBSan)"
build_tree build-asan -DSPINDREL_SANITIZE=ON -DSPINDREL_BUILD_BENCH=OFF
# Mesa's LLVM mixes new and free by design, and Mesa is unloaded before the
# leak check runs, so its leaks cannot be told apart: the drawing tests run
# with leak checks off, everything else with them on.
ASAN_OPTIONS=detect_leaks=1:alloc_dealloc_mismatch=0 run_ctest build-asan -E "$GL_TESTS"
ASAN_OPTIONS=detect_leaks=0:alloc_dealloc_mismatch=0 run_ctest build-asan -R "$GL_TESTS"
exit $status
