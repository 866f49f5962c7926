#!/usr/bin/env bash
# Installs the Debian packages Spindrel and the Wendlass server build with.
# Idempotent: packages already present are skipped, and the package lists are
# refreshed only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libfreetype-dev
  libgl-dev libgles-dev libegl-dev
  libcurl4-openssl-dev libzip-dev zipcmp zipmerge ziptool unzip zip curl
  nlohmann-json3-dev libglm-dev
  libcpp-httplib-dev libsqlite3-dev libpq-dev libsodium-dev libssl-dev
  libsecret-1-dev gnome-keyring dbus-x11
  libwebp-dev libstb-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth mesa-utils libgl1-mesa-dri
  fonts-dejavu-core
  postgresql openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
