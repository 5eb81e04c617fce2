#!/usr/bin/env bash
# Installs what building the Debian package needs, builds the source package
# and the binary one from a copy of this tree and puts them into build-deb/
# (.dsc and .tar.xz, .deb, .changes), with the build's log.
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

# sudo clears the environment, so the front end is passed on its command
# line; without it apt asks its questions on the terminal. Another apt (an
# update running in the background) is waited for rather than failed on.
export DEBIAN_FRONTEND=noninteractive
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo=(sudo DEBIAN_FRONTEND=noninteractive)
fi
apt=(apt-get -o DPkg::Lock::Timeout=600)
# dpkg-dev reads debian/control; apt then installs what it lists, and
# build-essential with it.
if ! dpkg-query -W -f='${Status}' dpkg-dev 2>/dev/null | grep -q "install ok installed"; then
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends dpkg-dev
fi
if ! dpkg-checkbuilddeps "${profiles[@]}" >/dev/null 2>&1; then
  "${sudo[@]}" "${apt[@]}" update -qq
  "${sudo[@]}" "${apt[@]}" build-dep -y -qq --no-install-recommends "${profiles[@]}" "$root"
fi

# dpkg-buildpackage writes its results beside the source folder, so the
# source is copied to a folder of its own rather than built in place. From a
# git checkout the copy holds what git tracks or would track (new files too),
# so no build folder, editor file or picture of a test run lands in the
# source package; otherwise the tree less its build folders.
version=$(dpkg-parsechangelog -S Version)
out=$root/build-deb
rm -rf "$out"
mkdir -p "$out/zarn-$version"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Files deleted but not yet committed are still listed; tar skips them.
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    (cd "$root" && xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$root" --null --no-recursion -T - -cf - |
    tar -C "$out/zarn-$version" -xf -
else
  tar -C "$root" --exclude-vcs --exclude='./build' --exclude='./build-*' -cf - . |
    tar -C "$out/zarn-$version" -xf -
fi
# The source package first, then the binary one from the same folder.
(cd "$out/zarn-$version" && dpkg-buildpackage -us -uc -j"$(nproc)" "${profiles[@]}") 2>&1 |
  tee "$out/build.log"
rm -rf "$out/zarn-$version"

deb=$(ls "$out"/zarn_"$version"_*.deb)
dsc=$out/zarn_$version.dsc
installed_kib=$(dpkg-deb -f "$deb" Installed-Size)
echo "Built $dsc and $deb ($(du -k "$deb" | cut -f1) KiB, $installed_kib KiB installed)"
league=$(ls "$out"/zarn-league_"$version"_*.deb)
echo "Built $league ($(du -k "$league" | cut -f1) KiB)"
if command -v lintian >/dev/null; then
  lintian --info "$dsc" "$deb" "$league"
fi
