#!/usr/bin/env bash
# Instructions per status query (GetStatus) of the client and of the stand-in
# register, counted by callgrind: stable on a busy machine and comparable
# across machines, unlike wall time.
#   scripts/callgrind.sh [COUNT]   (default 200 queries)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-200}
cmake --build build --target bench_round_trip >/dev/null
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One run per side: collection is switched on only inside that side's
# per-request function, so set-up and the other side are not counted.
measure() {
  local name=$1 toggle=$2
  scripts/isolated.sh valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$toggle" \
    --callgrind-out-file="$out/$name.%p" build/bench/protocol/bench_round_trip --count-status "$count" \
    >/dev/null 2>"$out/$name.log"
  local total
  total=$(grep -h '^summary:' "$out/$name".[0-9]* | awk '{s += $2} END {print s}')
  # The first query (lazy set-up) is outside the count on the client side
  # only; the register answers count + 2 requests (session, first query).
  echo "$name: $((total / $3)) instructions per GetStatus"
}
measure client 'TQZFRZorv740Protocol::GetStatusInfo(bool)' "$((count + 1))"
measure register 'TEmulatorConnection::Pump()' "$((count + 2))"
