#!/usr/bin/env bash
# Runs Zarn natively under Wayland: weston with its x11 backend on Xvfb, Qt's
# Wayland plugin. Checks that the game starts and stays up, and that a
# maximize and a full screen that come from the compositor (weston's own key
# bindings, pressed on weston's window with xdotool) give the main window the
# screen, with nobody's connection dropped. Then every window of fixed size
# is held open in turn (tests/desktop/CompositorStepsTest.cpp) while the
# compositor maximizes it, restores it, makes it full screen and restores it,
# each step left standing 3 s; each must live and come back at its own size.
# Then runs the window tests there too.
#   ZARN_WESTON_SOCKET  the compositor's socket name (default zarn-check-<pid>)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

tools/install-deps.sh weston xvfb xdotool imagemagick
# The window tests are tests: they build in tools/test.sh's folder, with its
# setting, so neither build is recompiled for the other.
build=build-test
cmake -S . -B "$build" -DZARN_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target zarn desktop_tests

work=$(mktemp -d)
chmod 700 "$work"
xvfb_pid=
weston_pid=
game_pid=
steps_pid=
cleanup() {
  # In this order, each gone before the one it draws on.
  for pid in "$steps_pid" "$game_pid" "$weston_pid" "$xvfb_pid"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "$1" >&2
  for log in weston.log zarn.log steps.log; do
    [ -f "$work/$log" ] && { echo "--- $log" >&2; tail -20 "$work/$log" >&2; }
  done
  [ -n "${ZARN_CHECK_SHOT:-}" ] && [ -f "$work/shot.png" ] && cp "$work/shot.png" "$ZARN_CHECK_SHOT"
  exit 1
}

# An X server on a display of its own choosing.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

# A plain background, so that the window's face is the only grey of its kind.
cat >"$work/weston.ini" <<'EOF'
[core]
idle-time=0
[shell]
background-color=0xff203040
background-image=
panel-position=none
EOF

socket=${ZARN_WESTON_SOCKET:-zarn-check-$$}
export XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=$socket
weston --backend=x11-backend.so --socket="$socket" --width=1024 --height=768 \
  --config="$work/weston.ini" --log="$work/weston.log" &
weston_pid=$!
for _ in $(seq 100); do
  [ -S "$work/$socket" ] && xdotool search --name "Weston Compositor" >/dev/null 2>&1 && break
  sleep 0.1
done
[ -S "$work/$socket" ] || fail "weston did not start"

alive() { # what [pid]
  kill -0 "${2:-$game_pid}" 2>/dev/null || fail "zarn did not survive $1 under weston"
  if grep -q "error in client communication" "$work/weston.log"; then
    fail "weston dropped zarn after $1"
  fi
}

# The width of the window's face (the game's grey) across the middle of
# the screen: the client area's width, give or take the panel's bevels.
face_width() {
  import -window root "$work/shot.png"
  # Black around it, so that the bounds are the grey's even where it meets the
  # screen's edge.
  convert "$work/shot.png" -crop 1024x3+0+384 +repage -fill black +opaque '#c0c0c0' \
    -bordercolor black -border 1 -format '%@' info: 2>/dev/null | sed 's/x.*//'
}

# Weston's bindings: super+shift+M maximizes, super+shift+F full screen.
# Keys go to the X window under the pointer, weston's, which hands them to
# the window it has focused: the one that opened last.
compositor_key() { # key [seconds to leave it standing]
  xdotool mousemove 512 700
  xdotool keydown super keydown shift key "$1" keyup shift keyup super
  sleep "${2:-1.5}"
}

# Maximize, restore, full screen, restore, each left standing 3 s, on the
# window weston has focused; the process `pid` must live through each.
compositor_steps() { # what pid
  local step
  for step in m:maximize m:restore f:"full screen" f:restore; do
    compositor_key "${step%%:*}" 3
    alive "${step#*:} of $1" "$2"
  done
}

export QT_QPA_PLATFORM=wayland SDL_AUDIODRIVER=dummy
mkdir "$work/home"
(cd "$work/home" && HOME=$work/home XDG_CONFIG_HOME= DISPLAY= exec "$root/$build/zarn") \
  >"$work/zarn.log" 2>&1 &
game_pid=$!
sleep 3
alive "its start"
own=$(face_width)
[ -n "$own" ] && [ "$own" -gt 0 ] && [ "$own" -lt 500 ] ||
  fail "the window's own width not found on the screen (${own:-none})"

for binding in m f; do
  compositor_key "$binding"
  alive "the compositor's super+shift+$binding"
  given=$(face_width)
  [ "${given:-0}" -gt 950 ] ||
    fail "super+shift+$binding: the window is ${given:-no} pixels wide, not the screen's 1024"
  compositor_key "$binding"
  alive "the compositor's second super+shift+$binding"
  back=$(face_width)
  [ "${back:-0}" -eq "$own" ] ||
    fail "super+shift+$binding again: the window is ${back:-no} pixels wide, not its own $own"
  echo "super+shift+$binding: $own -> $given -> $back pixels wide"
done

# The field setup dialog of the game itself through the compositor's steps.
xdotool key ctrl+o
sleep 1.5
compositor_steps "the field setup" "$game_pid"
[ "$(face_width)" -lt 950 ] || fail "the field setup took the screen"
xdotool key Escape
sleep 0.5
alive "closing the field setup"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

# Every window of fixed size, each held open by the test until its steps are done.
mkdir "$work/steps"
ZARN_COMPOSITOR_STEPS=$work/steps DISPLAY= "$build"/tests/desktop/desktop_tests \
  --gtest_filter='CompositorStepsTest.*' >"$work/steps.log" 2>&1 &
steps_pid=$!
held=0
for _ in $(seq 20); do
  for _ in $(seq 300); do
    [ -f "$work/steps/ready" ] && break
    kill -0 "$steps_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -f "$work/steps/ready" ] || fail "the windows' test did not show its next window"
  name=$(cat "$work/steps/ready")
  rm "$work/steps/ready"
  [ "$name" = finished ] && break
  compositor_steps "$name" "$steps_pid"
  touch "$work/steps/done"
  held=$((held + 1))
  echo "$name: lived through maximize, restore, full screen and restore"
done
wait "$steps_pid" || fail "the windows' test failed after the compositor's steps"
steps_pid=
[ "$held" -ge 8 ] || fail "only $held windows were held open"

DISPLAY= "$build"/tests/desktop/desktop_tests --gtest_filter='WindowFrameTest.*'

if grep -q "error in client communication" "$work/weston.log"; then
  fail "weston dropped a client"
fi
echo "weston check passed"
