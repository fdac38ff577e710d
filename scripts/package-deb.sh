#!/usr/bin/env bash
# Builds the Debian package build-deb/kelvo_VERSION_ARCH.deb and checks it with lintian.
#   scripts/package-deb.sh [--no-lint]
# The build uses Debian's hardening flags (dpkg-buildflags) and leaves the tests out. Install the
# result with: sudo apt install ./build-deb/kelvo_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/build-deb
lint=1
[[ ${1:-} == --no-lint ]] && lint=0

KELVO_SETUP_PACKAGE=1 "$root/scripts/setup.sh"

# Every hardening feature, as lintian checks for them (bindnow among them).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$out" -j"$(nproc)"
rm -f "$out"/kelvo_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/kelvo_*.deb)
echo "built: ${deb#"$root"/}"
dpkg-deb --field "$deb" Package Version Architecture Depends

if ((lint)); then
  # Errors fail the script; warnings and notes are shown.
  lintian --fail-on error --info "$deb"
  echo "lintian: no errors"
fi
