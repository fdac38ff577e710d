#!/usr/bin/env bash
# Installs what building, running and testing Kelvo need, when it is missing (Debian packages),
# and generates the en_US.UTF-8 locale that zip needs to store and match UTF-8 names.
# The virtual X screen, xdotool and a session bus are for scripts/test-dnd-desktop.sh.
# KELVO_SETUP_SCREEN=1 adds what the screenshot scripts need, KELVO_SETUP_PACKAGE=1 what
# scripts/package-deb.sh needs, KELVO_SETUP_FUZZ=1 what scripts/fuzz.sh needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins libxcb1-dev
  libgtest-dev googletest
  zip unzip locales
  fonts-dejavu-core
  clang-format
  desktop-file-utils appstream man-db
  xvfb xauth xdotool dbus-daemon libglib2.0-bin
)
if [[ "${KELVO_SETUP_SCREEN:-}" == 1 ]]; then
  packages+=(x11-apps imagemagick)
fi
if [[ "${KELVO_SETUP_FUZZ:-}" == 1 ]]; then
  packages+=(clang libclang-rt-14-dev)
fi
if [[ "${KELVO_SETUP_PACKAGE:-}" == 1 ]]; then
  packages+=(dpkg-dev file lintian)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^en_US\.utf-\?8$'; then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^en_US.UTF-8 UTF-8' /etc/locale.gen || echo 'en_US.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
