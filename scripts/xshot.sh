#!/usr/bin/env bash
# The program under a real X server: Xvfb with the Openbox window manager,
# the stand-in register on loopback, a register with a long name. Takes two
# screenshots into OUTDIR (default build/xshot): the main window
# (main-window.png) and the question of the settings dialog's "Удалить",
# reached with the keyboard only (question.png). Installs Xvfb, Openbox,
# xdotool and scrot when they are missing; nothing else needs them.
set -euo pipefail
cd "$(dirname "$0")/.."

out_dir=$(realpath -m "${1:-build/xshot}")
build_dir=build
port=49161
display=:97

need=()
for p in xvfb openbox xdotool scrot; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi
scripts/install-deps.sh
cmake --build "$build_dir" --target zorv740svc zorv740-emulator >/dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The program keeps its settings beside itself when it may write there.
cp "$build_dir/src/app/zorv740svc" "$work/"
cat > "$work/zorv740svc.ini" <<INI
[KKTList]
Count=2
KKT[1].Name=Касса самообслуживания № 12 у входа в торговый зал со стороны парковки
KKT[1].IP=127.0.0.1
KKT[1].Port=$port
KKT[1].ConnPass=Talvoni
KKT[1].Login=admin
KKT[1].Pass=30
KKT[2].Name=Стенд (zorv740-emulator)
KKT[2].IP=127.0.0.1
KKT[2].Port=$port
KKT[2].ConnPass=Talvoni
KKT[2].Login=admin
KKT[2].Pass=30
INI

Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 & pids+=($!)
"$build_dir/emulator/zorv740-emulator" --port "$port" >/dev/null 2>&1 & pids+=($!)
sleep 1
LANG=C.UTF-8 QT_QPA_PLATFORM=xcb "$work/zorv740svc" >/dev/null 2>&1 & pids+=($!)

window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name 'ККТ Зорвик-740Ф' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "xshot: the main window did not appear" >&2; exit 1; }
sleep 2
mkdir -p "$out_dir"
scrot -o "$out_dir/main-window.png"

# "Настройка" with the mouse, then Tab from the tree through the register
# list to "Удалить", and Space: the question.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" $((6 + 146 + 70)) 20 click 1
sleep 1.5
xdotool key Tab Tab Tab Tab space
sleep 1.5
scrot -o "$out_dir/question.png"
echo "xshot: $out_dir/main-window.png $out_dir/question.png"
