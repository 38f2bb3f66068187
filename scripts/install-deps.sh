#!/usr/bin/env bash
# Installs every Debian package Pellimore needs to build, test and run.
# Quick when everything is already there: it only calls apt when a package is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6
  qt6-l10n-tools qt6-translations-l10n
  libqscintilla2-qt6-dev
  libzip-dev libxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev
  libxml2-utils
  xvfb xauth fonts-dejavu-core
  clang libclang-rt-dev clang-format
  dpkg-dev file desktop-file-utils appstream shared-mime-info
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
