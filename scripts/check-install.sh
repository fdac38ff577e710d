#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks what a desktop reads from it: the desktop
# entry and the AppStream metainfo validate, the icons and the manual page are there, and the
# installed program answers --version, --help and a refused URI without a display.
#   scripts/check-install.sh [BUILD_DIR]          (default: build)
# Needs desktop-file-validate (desktop-file-utils), appstreamcli (appstream) and man (man-db).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/kelvo.desktop
metainfo=$prefix/share/metainfo/org.example.kelvo.metainfo.xml
manual=$prefix/share/man/man1/kelvo.1.gz
for file in "$prefix/bin/kelvo" "$entry" "$metainfo" "$manual" \
  "$prefix/share/icons/hicolor/scalable/apps/kelvo.svg"; do
  [[ -f $file ]] || fail "not installed: ${file#"$prefix"/}"
done
for size in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/kelvo.png
  [[ -f $icon ]] || fail "not installed: ${icon#"$prefix"/}"
  # The PNG header's width and height (bytes 17-24) must be the folder's size.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $width == "$size" && $height == "$size" ]] || fail "$size-pixel icon is ${width}x${height}"
done

desktop-file-validate "$entry" || fail "desktop-file-validate found problems in kelvo.desktop"
grep -qx 'Exec=kelvo %f' "$entry" || fail "kelvo.desktop does not run 'kelvo %f'"
appstreamcli validate --no-net "$metainfo" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate --no-net "$metainfo" 2>&1)"
# The whole tree: the metainfo's launchable names the installed desktop entry, whose icon exists.
appstreamcli validate-tree --no-net "$prefix" >/dev/null ||
  fail "appstreamcli: $(appstreamcli validate-tree --no-net "$prefix" 2>&1)"

# The manual page formats without a warning (what lintian's check of manual pages runs).
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
  "$manual" 2>&1 >/dev/null)
[[ -z $warnings ]] || fail "manual page: $warnings"

# The installed program answers on the console, where there is no screen at all.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$prefix/bin/kelvo" "$@"
}
version=$(run --version) || fail "kelvo --version exited with $?"
[[ $version =~ ^kelvo\ [0-9]+(\.[0-9]+)+$ ]] || fail "kelvo --version printed: $version"
run --help | grep -q '^Usage: kelvo ' || fail "kelvo --help printed no usage"
code=0
run file://example.org/a.zip 2>/dev/null || code=$?
[[ $code == 2 ]] || fail "a remote file URI ended with $code, not 2"
echo "check-install: $version installs and validates"
