#!/usr/bin/env bash
# Installs every Debian package the build, the tests (and their private
# network), the benchmarks, the package checks, the run script and the
# screenshots (pdftoppm turns a report's first page into a picture) and the
# command-line tool's history database (the Qt SQL drivers; a PostgreSQL
# server the tests start privately) need, and the monitoring engines the
# fleet's exports are tested against (promtool, node_exporter, the Zabbix
# agent, headless Chromium, bash-completion; systemd-analyze comes with
# systemd). Their services are never started here: the tests run each on
# loopback themselves.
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
  prometheus prometheus-node-exporter zabbix-agent2 chromium bash-completion
  systemd
)
# Daemons these packages would start and enable at boot, listening on every
# interface; a build machine wants none of them.
SERVICES=(prometheus prometheus-node-exporter zabbix-agent2)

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
# policy-rc.d answering 101 keeps maintainer scripts from starting services;
# an existing one (a container's) is left as it is.
policy=/usr/sbin/policy-rc.d
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  trap '$SUDO rm -f "$policy"' EXIT
fi
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# Only the ones installed just now: a daemon the machine already ran stays.
if [ -d /run/systemd/system ]; then
  for s in "${SERVICES[@]}"; do
    if [[ " ${missing[*]} " == *" $s "* ]]; then
      $SUDO systemctl disable --now "$s" >/dev/null 2>&1 || true
    fi
  done
fi
