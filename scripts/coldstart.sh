#!/usr/bin/env bash
# The program's cold start under a real X server: Xvfb on a free display, the
# start-up benchmarks of bench_app run against it (loopback only, like every
# benchmark). Installs Xvfb when missing.
#   scripts/coldstart.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
if ! command -v Xvfb >/dev/null; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends xvfb >/dev/null
fi
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)" --target bench_app

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do
  [ -S "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.1
done
DISPLAY=$display QT_QPA_PLATFORM=xcb scripts/isolated.sh build/bench/app/bench_app --benchmark_filter=ColdStart
