#!/usr/bin/env bash
# Installs the Debian packages Knotshot needs, but only those that are missing, so a second run is instant.
# Usage: tools/ensure-deps.sh [extra-package ...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbullet-dev libsdl2-dev libepoxy-dev libopenal-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q || echo "warning: apt-get update failed; trying the cached package lists" >&2
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
