#!/usr/bin/env bash
# Installs the Debian 12 packages Zarn builds and runs with, if any is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-wayland libsdl2-mixer-dev
  fonts-liberation qt6-translations-l10n
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev
  postgresql-15)
# Extra packages a caller may ask for (the benchmark script needs Xvfb and friends).
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
