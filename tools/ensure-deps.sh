#!/usr/bin/env bash
# Installs the Debian packages Knotshot needs (tools/packages.txt), but only those that are missing, so a
# second run is instant.
# Usage: tools/ensure-deps.sh [extra-package ...]
set -euo pipefail

packages=()
while read -r line; do
  line="${line%%#*}"
  for p in $line; do packages+=("$p"); done
done <"$(dirname "$0")/packages.txt"
packages+=("$@")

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
