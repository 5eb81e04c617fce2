#!/usr/bin/env bash
# Installs what building the Debian package needs, builds it from a copy of
# this tree and puts the .deb into build-deb/, with the build's log.
#   tools/build-deb.sh              build, with the tests
#   tools/build-deb.sh --no-check   build without building or running the tests
# Then: sudo apt-get install ./build-deb/zarn_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" = "--no-check" ]; then
  export DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}"
  profiles=(-Pnocheck)
else
  profiles=()
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# dpkg-dev reads debian/control; apt then installs what it lists, and
# build-essential with it.
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends dpkg-dev
fi
if ! dpkg-checkbuilddeps "${profiles[@]}" >/dev/null 2>&1; then
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends "${profiles[@]}" "$root"
fi

# dpkg-buildpackage writes its results beside the source folder, so the
# source is copied to a folder of its own rather than built in place.
version=$(dpkg-parsechangelog -S Version)
out=$root/build-deb
rm -rf "$out"
mkdir -p "$out/zarn-$version"
tar -C "$root" --exclude-vcs --exclude='./build' --exclude='./build-*' -cf - . |
  tar -C "$out/zarn-$version" -xf -
(cd "$out/zarn-$version" && dpkg-buildpackage -us -uc -b -j"$(nproc)" "${profiles[@]}") 2>&1 |
  tee "$out/build.log"
rm -rf "$out/zarn-$version"

deb=$(ls "$out"/zarn_"$version"_*.deb)
echo "Built $deb ($(du -k "$deb" | cut -f1) KiB)"
if command -v lintian >/dev/null; then
  lintian --info "$deb"
fi
