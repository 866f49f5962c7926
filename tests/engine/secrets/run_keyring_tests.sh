#!/bin/sh
# Runs the credential store's keyring test against a real Secret Service: a
# private session bus and an unlocked gnome-keyring, in a throw-away HOME so
# the developer's own keyring is never touched.
#   tests/engine/secrets/run_keyring_tests.sh [path/to/spindrel_tests]
set -eu
tests=$(realpath "${1:-build/tests/spindrel_tests}")
home=$(mktemp -d /tmp/spindrel-keyring-XXXXXX)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_RUNTIME_DIR="$home/run" \
  XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  dbus-run-session -- sh -c '
    eval "$(printf keyring-test-password | gnome-keyring-daemon --unlock --components=secrets)"
    SPINDREL_KEYRING_TEST=1 exec "$0" --gtest_filter="CredentialStoreKeyring.*"' "$tests"
