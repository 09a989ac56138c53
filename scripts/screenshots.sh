#!/usr/bin/env bash
# Renders the main window offscreen, against an in-process stand-in
# register, into PNG files:
#   scripts/screenshots.sh [OUTPUT_DIR [PAGE ...]]
#   scripts/screenshots.sh --looks OUTPUT_DIR [PAGE ...]
# Shots: see `zorv740svc-screenshots --list`. Default: docs/screenshots with
# every shot. --looks renders the looks a user meets into OUTPUT_DIR/<look>/:
# default and minimum (the window's own and its least size on a 1920×1080
# screen), font12 (a 12 pt font) and scale15 (QT_SCALE_FACTOR=1.5 on a
# 1280×720 screen).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
looks=false
if [ "${1:-}" = "--looks" ]; then
  looks=true
  shift
fi
out=${1:-docs/screenshots}
[ $# -gt 0 ] && shift
pages=("$@")

scripts/install-deps.sh
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target zorv740svc-screenshots
tool="$build_dir/src/app/zorv740svc-screenshots"
if ! $looks; then
  QT_QPA_PLATFORM=offscreen "$tool" "$out" ${pages[@]+"${pages[@]}"}
  # The "health" shot leaves its report beside the pictures: its first page
  # becomes one more picture.
  if [ -f "$out/health-report.pdf" ]; then
    pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$out/health-report.pdf" "$out/health-report"
    rm -f "$out/health-report.pdf" "$out/health-report.txt"
    echo "$out/health-report.png"
  fi
  exit 0
fi
screens="$PWD/tests/app/screens"
for look in default minimum font12; do
  QT_QPA_PLATFORM="offscreen:configfile=$screens/1920x1080.json" \
    "$tool" --look "$look" "$out/$look" ${pages[@]+"${pages[@]}"}
done
QT_SCALE_FACTOR=1.5 QT_QPA_PLATFORM="offscreen:configfile=$screens/1280x720.json" \
  "$tool" --look default "$out/scale15" ${pages[@]+"${pages[@]}"}
