#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs them on their seed
# corpora and dictionaries, one after the other.
#   scripts/fuzz.sh                  every target for 60 s
#   scripts/fuzz.sh TARGET [SECONDS] one target (json, emulator_request,
#                                    config_text, ini, print_markup)
#   scripts/fuzz.sh all SECONDS      every target for SECONDS
# New inputs go to build-fuzz/corpus/TARGET (the checked-in seeds stay as
# they are); a finding stops the run with the crashing input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(json emulator_request config_text ini print_markup)
which_target=${1:-all}
seconds=${2:-60}

scripts/install-deps.sh
# clang and its libFuzzer runtime, Debian 12 packages.
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  echo "fuzz: installing clang"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  # libFuzzer's runtime comes with clang (libclang-common-N-dev).
  $SUDO apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

if [ "$which_target" = all ]; then
  run=("${targets[@]}")
else
  run=("$which_target")
fi

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORV_FUZZ=ON -DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${run[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
root=$(pwd)
for target in "${run[@]}"; do
  corpus=$root/build-fuzz/corpus/$target
  log=$root/build-fuzz/$target.log
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1
           -artifact_prefix="$root/build-fuzz/$target-")
  [ -f "fuzz/dict/$target.dict" ] && options+=(-dict="$root/fuzz/dict/$target.dict")
  echo "fuzz: $target for ${seconds}s"
  status=0
  "$root/build-fuzz/fuzz/fuzz_$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    echo "fuzz: $target found a fault (log: $log)"
    exit 1
  fi
done
