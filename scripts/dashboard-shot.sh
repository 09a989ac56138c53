#!/usr/bin/env bash
# Photographs the status page of "zorv740-cli dashboard" with headless
# Chromium: eight stand-in registers on loopback in mixed states (drives
# ending soon, documents stuck, a shift open too long, a clock off, one
# switched off before the last run), checked into a history, the page
# written from it.
#   scripts/dashboard-shot.sh [OUTPUT.png]   (default docs/screenshots/dashboard.png)
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(realpath -m "${1:-docs/screenshots/dashboard.png}")
build=build
scripts/install-deps.sh
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target zorv740-cli zorv740-emulator
emulator=$PWD/$build/emulator/zorv740-emulator
cli=$PWD/$build/src/cli/zorv740-cli

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

listening() {
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return; sleep 0.1; done
  echo "dashboard-shot.sh: no stand-in register on port $1" >&2
  exit 1
}
day() { date -d "$1" +%Y-%m-%d; }
stamp() { date -d "$1" +%Y-%m-%dT%H:%M:%S; }
names=("Магазин 1, касса 1" "Магазин 1, касса 2" "Магазин 2" "Магазин 3" "Склад" "Магазин 4" "Магазин 5" "Магазин 6")
expiry=("+200 days" "+20 days" "+2 days" "+300 days" "+150 days" "+250 days" "+90 days" "+120 days")
settings=$work/zorv740svc.ini
printf '[KKTList]\nCount=%d\n' "${#names[@]}" > "$settings"
for i in "${!names[@]}"; do
  n=$((i + 1))
  port=$((49300 + n))
  state=$work/register$n.json
  # A first start writes the state file, which is then set as this register wants.
  "$emulator" --port "$port" --bind 127.0.0.1 --state "$state" --factory-number "0740000000100$n" \
    --fn-expiry "$(day "${expiry[i]}")" >/dev/null 2>&1 &
  pid=$!
  listening "$port"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  case $n in
    4) ;; # the stand-in's own documents, weeks old
    5) sed -i "/\"unsignedDocs\"/,/}/ s/\"firstDateTime\": \"[^\"]*\"/\"firstDateTime\": \"$(stamp '-5 days')\"/" "$state" ;;
    *) sed -i '/"unsignedDocs"/,/}/ s/"qty": [0-9]*/"qty": 0/' "$state" ;;
  esac
  [ $n = 6 ] && sed -i "/\"shift\": {/,/\"lastOpen\"/ { s/\"isOpen\": false/\"isOpen\": true/; s/\"lastOpen\": \"[^\"]*\"/\"lastOpen\": \"$(stamp '-30 hours')\"/ }" "$state"
  [ $n = 7 ] && sed -i 's/"clockOffsetSecs": 0/"clockOffsetSecs": 140/' "$state"
  "$emulator" --port "$port" --bind 127.0.0.1 --state "$state" --factory-number "0740000000100$n" >/dev/null 2>&1 &
  pids+=($!)
  listening "$port"
  printf 'KKT[%d].Name=%s\nKKT[%d].IP=127.0.0.1\nKKT[%d].Port=%d\nKKT[%d].Login=admin\nKKT[%d].Pass=30\nKKT[%d].ConnPass=Talvoni\n' \
    "$n" "${names[i]}" "$n" "$n" "$port" "$n" "$n" "$n" >> "$settings"
done

db=$work/history.sqlite
"$cli" health --all --settings "$settings" --db "$db" >/dev/null || true
kill "${pids[7]}"
"$cli" health --all --settings "$settings" --db "$db" >/dev/null || true
"$cli" dashboard --settings "$settings" --db "$db" --out "$work/page"

chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/chromium" --hide-scrollbars \
  --window-size=1680,900 --screenshot="$out" "file://$work/page/index.html" 2>/dev/null
ls -l "$out"
