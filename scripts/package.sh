#!/usr/bin/env bash
# Builds the Debian package (build-pkg/zorv740svc_<version>_<arch>.deb): a
# stripped optimised build of the program and the stand-in register,
# installed under /usr.
# Install it with: sudo apt install ./build-pkg/zorv740svc_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build_dir=build-pkg
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target zorv740svc zorv740-emulator
(cd "$build_dir" && cpack -G DEB >/dev/null)
ls -l "$build_dir"/zorv740svc_*.deb
