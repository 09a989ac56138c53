#!/usr/bin/env bash
# Tries the program without a register: installs what is missing, builds the
# program and the stand-in register when needed, starts the stand-in on
# 127.0.0.1:49152 (unless something already listens there), gives the
# program a settings file pointing at it when it has none yet, starts the
# program and stops the stand-in when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
port=49152

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run: no display (DISPLAY and WAYLAND_DISPLAY are unset)" >&2
  exit 1
fi

scripts/install-deps.sh
[ -f "$build_dir/build.ninja" ] || cmake -S . -B "$build_dir" -G Ninja >/dev/null
cmake --build "$build_dir" --target zorv740svc zorv740-emulator

program="$build_dir/src/app/zorv740svc"
emulator="$build_dir/emulator/zorv740-emulator"
run_dir="$build_dir/run"
mkdir -p "$run_dir"

emulator_pid=
stop_emulator() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
}
trap stop_emulator EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "run: something already listens on 127.0.0.1:$port; the program talks to it"
else
  "$emulator" --port "$port" --state "$run_dir/register.json" >"$run_dir/emulator.log" 2>&1 &
  emulator_pid=$!
  for _ in $(seq 100); do
    grep -q "listening on" "$run_dir/emulator.log" && break
    if ! kill -0 "$emulator_pid" 2>/dev/null; then
      cat "$run_dir/emulator.log" >&2
      emulator_pid=
      exit 1
    fi
    sleep 0.1
  done
  echo "run: stand-in register on 127.0.0.1:$port (state: $run_dir/register.json)"
fi

# The program keeps its settings beside itself when it may write there,
# otherwise in the user's application data.
program_dir=$(dirname "$program")
if [ -w "$program_dir" ]; then
  settings="$program_dir/zorv740svc.ini"
else
  settings="${XDG_DATA_HOME:-$HOME/.local/share}/zorv740svc/zorv740svc.ini"
fi
if [ ! -e "$settings" ]; then
  mkdir -p "$(dirname "$settings")"
  # The passwords are the register's factory ones, the program's defaults.
  cat >"$settings" <<INI
[Common]
KktSelectedIndex=1

[KKTList]
Count=1
KKT[1].Name=Стенд (zorv740-emulator)
KKT[1].IP=127.0.0.1
KKT[1].Port=$port
KKT[1].Login=admin
INI
  echo "run: settings written to $settings"
fi

"$program"
