#!/usr/bin/env bash
# Runs Zarn natively under Wayland: weston's headless backend, Qt's Wayland
# plugin. Checks that the game starts and stays up, then runs the window tests
# there too: a key into the running game, and a maximize request for the main
# window and a dialog. (Weston's headless backend has no seat, so the test
# puts the key into the window's queue itself.)
#   ZARN_WESTON_SOCKET  the compositor's socket name (default zarn-check-<pid>)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools/install-deps.sh weston
# The window tests are tests: they build in tools/test.sh's folder, with its
# setting, so neither build is recompiled for the other.
build=build-test
cmake -S . -B "$build" -DZARN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarn desktop_tests

work=$(mktemp -d)
chmod 700 "$work"
weston_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

socket=${ZARN_WESTON_SOCKET:-zarn-check-$$}
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=$socket
weston --backend=headless-backend.so --socket="$socket" --width=1024 --height=768 \
  --idle-time=0 --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 50); do
  [ -S "$work/$socket" ] && break
  sleep 0.1
done
if [ ! -S "$work/$socket" ]; then
  echo "weston did not start" >&2
  cat "$work/weston.log" >&2 || true
  exit 1
fi

export QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy
unset DISPLAY

# The game itself, on a settings file of its own: it must come up and stay.
mkdir "$work/home"
(cd "$work/home" && HOME=$work/home XDG_CONFIG_HOME= exec "$root/$build/zarn") \
  >"$work/zarn.log" 2>&1 &
game_pid=$!
sleep 3
if ! kill -0 "$game_pid" 2>/dev/null; then
  echo "zarn did not stay up under weston:" >&2
  cat "$work/zarn.log" >&2
  exit 1
fi
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

"$build"/tests/desktop/desktop_tests --gtest_filter='WindowFrameTest.*'

if grep -q "error in client communication" "$work/weston.log"; then
  echo "weston dropped a client:" >&2
  cat "$work/weston.log" >&2
  exit 1
fi
echo "weston check passed"
