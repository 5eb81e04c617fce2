#!/usr/bin/env bash
# Peak memory (VmHWM) of the game's window on fields of several sizes, on a
# private Xvfb with no window manager, no sound card, no bus. The window
# follows the field, so a field of 1000 cells at 9 pixels makes a window of
# about 9100x9100 whose backing store alone is some 330 MB: the figure to
# hold the rest against.
#
#   bench/field-memory.sh                  # fields 30, 300 and 1000 cells
#   FIELDS="1000" BUILD_DIR=/tmp/b bench/field-memory.sh
#
# A measurement, not a test: it prints what it saw and exits 0 whatever the
# figures are. Keep it out of ctest/CI.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FIELDS=${FIELDS:-30 300 1000}
for f in $FIELDS; do
  [[ $f =~ ^[1-9][0-9]{0,3}$ ]] || {
    echo "field-memory.sh: FIELDS must be numbers of cells" >&2
    exit 1
  }
done

tools/install-deps.sh xvfb xdotool procps
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j8 --target zarn >/dev/null
GAME=$(realpath "$BUILD_DIR/zarn")

WORK=$(mktemp -d /tmp/zarn-field-memory.XXXXXX)
XVFB_PID=
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill -TERM "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 250; i++)); do
  [ -s "$WORK/display" ] && break
  sleep 0.02
done
kill -0 "$XVFB_PID" 2>/dev/null || {
  echo "field-memory.sh: Xvfb did not start: $(cat "$WORK/xvfb.log")" >&2
  exit 1
}
export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"

kib() { awk -v k="$1" '/^'"$2"':/ {print $2}' "/proc/$3/status"; }

echo "peak memory of the window, 9-pixel cells; $(date -u +%F)"
printf '%-8s %-12s %-14s %-14s %s\n' cells window "peak (MiB)" "backing (MiB)" "peak - backing"
for cells in $FIELDS; do
  run=$(mktemp -d "$WORK/run.XXXX")
  mkdir -p "$run/config" "$run/data" && mkdir -m 700 "$run/runtime"
  printf '[options]\nPoleSquatre=%s\nRusLang=0\n' "$cells" >"$run/Zarn.ini"
  (cd "$run" && exec env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    XDG_CONFIG_HOME="$run/config" XDG_DATA_HOME="$run/data" XDG_RUNTIME_DIR="$run/runtime" \
    "$GAME") >"$run/output.log" 2>&1 &
  GAME_PID=$!
  WINDOW=
  for ((i = 0; i < 1000; i++)); do
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) || true
    [ -n "$WINDOW" ] && break
    sleep 0.01
  done
  [ -n "$WINDOW" ] || {
    echo "field-memory.sh: no game window for $cells cells" >&2
    exit 1
  }
  # The first frames are painted and a few ticks played.
  sleep 1
  xdotool key --window "$WINDOW" Left 2>/dev/null || true
  sleep 2
  read -r w h < <(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
  peak=$(kib x VmHWM "$GAME_PID")
  printf '%-8s %-12s %-14s %-14s %s\n' "$cells" "${w}x$h" "$((peak / 1024))" \
    "$((w * h * 4 / 1048576))" "$(((peak * 1024 - w * h * 4) / 1048576))"
  kill -TERM "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
done
