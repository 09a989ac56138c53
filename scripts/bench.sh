#!/usr/bin/env bash
# Builds the benchmarks and runs them, each beside its baseline, in a private
# network namespace with loopback only (scripts/isolated.sh), like the tests.
#   scripts/bench.sh                 every benchmark
#   scripts/bench.sh NAME [ARG ...]  one of them, e.g. bench_app --benchmark_filter=ColdStart
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
mapfile -t benches < <(find build/bench -type f -perm -u+x -name "${1:-bench_*}" | sort)
if [ ${#benches[@]} -eq 0 ]; then
  echo "bench.sh: no benchmark named $1" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  shift
  exec scripts/isolated.sh "${benches[0]}" "$@"
fi
exec scripts/isolated.sh sh -c 'for b in "$@"; do echo "== $b"; "$b" || exit; done' sh "${benches[@]}"
