#!/usr/bin/env bash
# Instructions per status query (GetStatus), counted by callgrind: stable on a
# busy machine and comparable across machines, unlike wall time. Counts the
# program's client (trace off and on) and a minimal client written straight on
# nlohmann::json, both against a peer replaying the same recorded answer, and
# the stand-in register answering the program's client.
#   scripts/callgrind.sh [COUNT]   (default 200 queries)
#   scripts/callgrind.sh transfer  instructions per byte of a 10 MB WriteFile
#                                  and ReadFile (client, raw socket) and of the
#                                  register taking the WriteFile
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if [ "${1:-}" = transfer ]; then
  cmake --build build --target bench_transfer >/dev/null
  bytes=$((10 * 1024 * 1024))
  # transfer NAME CASE FUNCTION: instructions per payload byte of one 10 MB case
  transfer() {
    scripts/isolated.sh valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$3" \
      --callgrind-out-file="$out/$1.%p" build/bench/protocol/bench_transfer --count "$2" 10 >/dev/null 2>"$out/$1.log"
    grep -h '^summary:' "$out/$1".[0-9]* | awk -v b="$bytes" '{s += $2} END {printf "%.1f", s / b}'
  }
  echo "WriteFile, client:      $(transfer write write 'TQZFRZorv740Protocol::WriteFile(QString const&, QIODevice*)') instructions per byte"
  echo "WriteFile, raw socket:  $(transfer raw-write raw-write 'RawExchange(int, QByteArray const&, QByteArray&)') instructions per byte"
  echo "ReadFile, client:       $(transfer read read 'TQZFRZorv740Protocol::ReadFile(QString const&, QIODevice*)') instructions per byte"
  echo "ReadFile, raw socket:   $(transfer raw-read raw-read 'RawExchange(int, QByteArray const&, QByteArray&)') instructions per byte"
  echo "stand-in register:      $(transfer register raw-register 'TEmulatorConnection::Pump()') instructions per byte"
  exit 0
fi

count=${1:-200}
cmake --build build --target bench_round_trip >/dev/null

# One run per figure: collection is on only inside the measured side's
# per-request function, so set-up and the peer are not counted.
#   measure NAME MODE FUNCTION QUERIES
measure() {
  local name=$1 mode=$2 toggle=$3 queries=$4
  scripts/isolated.sh valgrind --tool=callgrind --collect-atstart=no "--toggle-collect=$toggle" \
    --callgrind-out-file="$out/$name.%p" build/bench/protocol/bench_round_trip "$mode" "$count" \
    >/dev/null 2>"$out/$name.log"
  local total
  total=$(grep -h '^summary:' "$out/$name".[0-9]* | awk '{s += $2} END {print s}')
  echo $((total / queries))
}

# Each mode runs count + 1 queries; the replay modes make one more while
# recording the frames, and the register also answers the session opening.
client=$(measure client --count-replay 'TQZFRZorv740Protocol::GetStatusInfo(bool)' $((count + 2)))
traced=$(measure traced --count-replay-trace 'TQZFRZorv740Protocol::GetStatusInfo(bool)' $((count + 2)))
minimal=$(measure minimal --count-minimal 'TMinimalClient::Query()' $((count + 1)))
register=$(measure register --count-status 'TEmulatorConnection::Pump()' $((count + 2)))
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
echo "client, trace off:       $client instructions per GetStatus ($(ratio "$client" "$minimal")x the minimal client)"
echo "client, trace on:        $traced instructions per GetStatus ($(ratio "$traced" "$minimal")x the minimal client)"
echo "minimal nlohmann client: $minimal instructions per GetStatus"
echo "stand-in register:       $register instructions per GetStatus"
