#!/usr/bin/env bash
# Installs the Debian 12 packages Zarn builds and runs with, if any is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-wayland libsdl2-mixer-dev libxkbcommon-dev libxcb1-dev xkb-data
  fonts-liberation qt6-translations-l10n
  libcpp-httplib-dev nlohmann-json3-dev libsqlite3-dev libpq-dev libssl-dev)
# Extra packages a caller may ask for (the tests need a PostgreSQL server, the
# benchmark script Xvfb and friends); a player's build installs no database.
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# sudo clears the environment, so the front end is passed on its command
# line; without it apt asks its questions on the terminal. Another apt (an
# update running in the background) is waited for rather than failed on.
export DEBIAN_FRONTEND=noninteractive
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo DEBIAN_FRONTEND=noninteractive)
fi
apt=(apt-get -o DPkg::Lock::Timeout=600)
echo "Installing: ${missing[*]}"
"${sudo[@]}" "${apt[@]}" update -qq
"${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
