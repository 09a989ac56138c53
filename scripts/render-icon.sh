#!/usr/bin/env bash
# Renders the program's icon (resources/icons/zorv740svc.svg) into the PNG
# sizes that are committed beside it. Needed only after the drawing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends librsvg2-bin >/dev/null
fi

for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" resources/icons/zorv740svc.svg -o "resources/icons/zorv740svc-$size.png"
done
