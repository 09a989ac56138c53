#!/usr/bin/env bash
# Renders the main window offscreen, against an in-process stand-in
# register, into PNG files:
#   scripts/screenshots.sh [OUTPUT_DIR [PAGE ...]]
# Pages: info, state, shift, params, service. Default: docs/screenshots with
# info, state and shift.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
out=${1:-docs/screenshots}
[ $# -gt 0 ] && shift
pages=("$@")
[ ${#pages[@]} -eq 0 ] && pages=(info state shift)

scripts/install-deps.sh
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target zorv740svc-screenshots
QT_QPA_PLATFORM=offscreen "$build_dir/src/app/zorv740svc-screenshots" "$out" "${pages[@]}"
