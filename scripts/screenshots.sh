#!/usr/bin/env bash
# Renders the main window offscreen, against an in-process stand-in
# register, into PNG files:
#   scripts/screenshots.sh [OUTPUT_DIR [PAGE ...]]
# Shots: see `zorv740svc-screenshots --list`. Default: docs/screenshots with
# every shot.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
out=${1:-docs/screenshots}
[ $# -gt 0 ] && shift
pages=("$@")

scripts/install-deps.sh
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target zorv740svc-screenshots
QT_QPA_PLATFORM=offscreen "$build_dir/src/app/zorv740svc-screenshots" "$out" ${pages[@]+"${pages[@]}"}
# The "health" shot leaves its report beside the pictures: its first page
# becomes one more picture.
if [ -f "$out/health-report.pdf" ]; then
  pdftoppm -png -r 100 -f 1 -l 1 -singlefile "$out/health-report.pdf" "$out/health-report"
  rm -f "$out/health-report.pdf" "$out/health-report.txt"
  echo "$out/health-report.png"
fi
