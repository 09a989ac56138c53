#!/usr/bin/env bash
# Builds the Debian package (build-pkg/zorv740svc_<version>_<arch>.deb): a
# stripped optimised build of the program and the stand-in register with
# Debian's hardening flags, installed under /usr; then checks it with
# lintian and the AppStream validator and fails on any error.
# Install it with: sudo apt install ./build-pkg/zorv740svc_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build_dir=build-pkg
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target zorv740svc zorv740-cli zorv740-emulator
(cd "$build_dir" && cpack -G DEB >/dev/null)
deb=$(ls "$build_dir"/zorv740svc_*.deb)
ls -l "$deb"
lintian --fail-on error "$deb"
appstreamcli validate --pedantic --no-net resources/ru.zorvik.zorv740svc.metainfo.xml
