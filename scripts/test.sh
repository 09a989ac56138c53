#!/usr/bin/env bash
# Installs what is missing, configures, builds everything and runs the whole
# test suite in a private network namespace with loopback only
# (scripts/isolated.sh; building stays outside, it may need the package
# registries). Exits non-zero on any failure.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
cmake_args=()
if [ "${1:-}" = "--sanitize" ]; then
  build_dir=build-asan
  cmake_args+=(-DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi

scripts/install-deps.sh
cmake -S . -B "$build_dir" -G Ninja "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/isolated.sh ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
