#!/usr/bin/env bash
# Installs a build into a staging folder and checks the result as a user
# would meet it: the game starts from / with its own data (the build tree's
# data moved out of reach meanwhile), the menu entry, the AppStream metadata
# and the manual pages pass their checkers, every icon size is there.
#   tools/install-test.sh BUILD_DIR
# Needs appstream, desktop-file-utils, groff-base and man-db (tools/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:?usage: tools/install-test.sh BUILD_DIR}" && pwd)

stage=$(mktemp -d)
home=$(mktemp -d)
restore() {
  if [ -d "$build/data.out-of-reach" ]; then
    mv "$build/data.out-of-reach" "$build/data"
  fi
  rm -rf "$stage" "$home"
}
trap restore EXIT

DESTDIR=$stage cmake --install "$build" >/dev/null
failed=0
fail() {
  echo "install test: $*" >&2
  failed=1
}
# Where the install put a file, in the staging folder, from its manifest.
installed() {
  local file
  file=$(grep -m1 -E "$1\$" "$build/install_manifest.txt") || {
    fail "nothing installed as $1"
    return 1
  }
  echo "$stage$file"
}

mv "$build/data" "$build/data.out-of-reach"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home

# Every file the game ships must be found, and in the staged install.
zarn=$(installed /zarn)
if ! report=$(cd / && "$zarn" --check-data); then
  fail "zarn --check-data failed"
fi
echo "$report"
while IFS= read -r line; do
  name=${line%%: *}
  case "$line" in
  "$name: $stage/"*"/$name") ;;
  *) fail "not from the install: $line" ;;
  esac
done <<<"$report"
[ "$(wc -l <<<"$report")" -ge 18 ] || fail "zarn --check-data reported too few files"

# The game itself runs until it is stopped: no missing library, plugin or
# data file ends it at start-up. Its SDL module is the staged one: the
# loader's log names each file it opens.
status=0
(cd / && LD_DEBUG=files LD_DEBUG_OUTPUT="$home/ld" timeout 5 "$zarn" >"$home/zarn.log" 2>&1) ||
  status=$?
if [ "$status" -ne 124 ]; then
  cat "$home/zarn.log" >&2
  fail "zarn ended by itself with status $status"
fi
module=$(installed /zarn-sdl.so) || true
if grep -q 'no sound and no game pads' "$home/zarn.log"; then
  fail "zarn played without its SDL module: $(cat "$home/zarn.log")"
elif ! cat "$home"/ld.* 2>/dev/null | grep -qF "file=$module "; then
  fail "zarn did not load its SDL module from the install ($module)"
fi

printf 'key left\ntick 3\n' | (cd / && "$(installed /zarn-replay)" --seed 1) | tail -1 |
  grep -q '"tick":3' || fail "zarn-replay did not run"

desktop-file-validate "$(installed /applications/io.github.zarn.zarn.desktop)" || fail "desktop-file-validate"
appstreamcli validate --no-net "$(installed /metainfo/io.github.zarn.zarn.metainfo.xml)" ||
  fail "appstreamcli validate"
for size in 16x16 32x32 48x48 64x64 128x128 256x256 scalable; do
  installed "/icons/hicolor/$size/apps/zarn\.(png|svg)" >/dev/null || true
done
for page in zarn.6 zarn-replay.6; do
  file=$(installed "/man6/$page")
  complaints=$(groff -ww -z -man "$file" 2>&1) || fail "groff failed on $page"
  [ -z "$complaints" ] || fail "groff on $page: $complaints"
  man -l "$file" >/dev/null 2>&1 || fail "man -l $page"
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
echo "install test: passed"
