#!/usr/bin/env bash
# Installs every Debian package the build, the tests (and their private
# network), the benchmarks, the package checks, the run script and the
# screenshots (pdftoppm turns a report's first page into a picture) and the
# command-line tool's history database (the Qt SQL drivers; a PostgreSQL
# server the tests start privately) need.
# Idempotent; prints nothing when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  iproute2 util-linux
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6opengl6-dev
  libgl-dev
  nlohmann-json3-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libspdlog-dev
  fonts-liberation
  qt6-translations-l10n
  appstream desktop-file-utils lintian poppler-utils
  libqt6sql6-sqlite libqt6sql6-psql postgresql
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: run as root or install sudo" >&2; exit 1; }
  SUDO=sudo
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
