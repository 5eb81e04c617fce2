#!/usr/bin/env bash
# CPU of the real window playing fast with a long snake, and the GUI
# thread's wake-ups while the game waits: after a round's start and after a
# pause. On a private Xvfb with no window manager, no sound card, no bus.
#
#   bench/play-cpu.sh                      # 500 segments, 100 cells, 20 ms
#   LENGTH=2000 SECONDS_CPU=10 XVFB_DISPLAY=75 BUILD_DIR=/tmp/b bench/play-cpu.sh
#
# Last, on a 3840x2160 screen, the normal window against full screen (every
# cell zoomed) at scale factors 1 and 2, on a field of FIELD_4K cells (30)
# with a snake of LENGTH_4K segments (200).
#
# No player grows a snake of hundreds of segments in a measurement's time:
# zarn-bench-play N, the game's window built as zarn builds it, lays such a
# snake on a closed course through the field at once and keeps it on the
# course (food and items held off). The waits are measured on zarn itself. A measurement, not a test: it prints
# what it saw and exits 0 whatever the figures are. Keep it out of ctest/CI.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
LENGTH=${LENGTH:-500}
FIELD=${FIELD:-100}
SPEED=${SPEED:-20}
SECONDS_CPU=${SECONDS_CPU:-5}
FIELD_4K=${FIELD_4K:-30}
LENGTH_4K=${LENGTH_4K:-200}
XVFB_DISPLAY=${XVFB_DISPLAY:-}
SCALE=1

fail() {
  echo "play-cpu.sh: $*" >&2
  exit 1
}
for v in LENGTH FIELD SPEED SECONDS_CPU FIELD_4K LENGTH_4K; do
  [[ ${!v} =~ ^[1-9][0-9]{0,5}$ ]] || fail "$v must be a positive number"
done

tools/install-deps.sh xvfb xdotool procps imagemagick
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j8 --target zarn zarn-bench-play zarn-minimal-repaint >/dev/null
GAME=$(realpath "$BUILD_DIR/zarn")
PLAYER=$(realpath "$BUILD_DIR/zarn-bench-play")
FLOOR=$(realpath "$BUILD_DIR/zarn-minimal-repaint")

WORK=$(mktemp -d /tmp/zarn-play-cpu.XXXXXX)
XVFB_PID=
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill -TERM "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

start_xvfb() { # screen size
  rm -f "$WORK/display"
  if [ -n "$XVFB_DISPLAY" ]; then
    Xvfb ":$XVFB_DISPLAY" -screen 0 "$1x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    echo "$XVFB_DISPLAY" >"$WORK/display"
    sleep 0.5
  else
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for ((i = 0; i < 250; i++)); do
      [ -s "$WORK/display" ] && break
      sleep 0.02
    done
  fi
  kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
  export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
}
stop_xvfb() {
  kill -TERM "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}
start_xvfb 1280x1024

TCK=$(getconf CLK_TCK)
# pid -> TICKS (utime + stime, all threads), MAIN_NS (GUI thread's run time),
# MAIN_WAKE (GUI thread's voluntary context switches: each sleep it wakes from)
sample() {
  local line fields
  read -r line <"/proc/$1/stat"
  line=${line##*) }
  read -r -a fields <<<"$line"
  TICKS=$((fields[11] + fields[12]))
  read -r MAIN_NS _ <"/proc/$1/task/$1/schedstat"
  MAIN_WAKE=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/task/$1/status")
  ALL_NS=0
  for t in /proc/"$1"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null && ALL_NS=$((ALL_NS + ns))
  done
}
measure() { # label pid seconds
  local t0 m0 w0 a0
  sample "$2"
  t0=$TICKS m0=$MAIN_NS w0=$MAIN_WAKE a0=$ALL_NS
  sleep "$3"
  sample "$2"
  printf '%-34s %6.3f %% of a core (GUI thread %.3f %%), %d clock ticks, GUI thread woke %d times\n' \
    "$1" "$(awk "BEGIN {d = $ALL_NS - $a0; print 100 * (d > 0 ? d : 0) / 1e9 / $3}")" \
    "$(awk "BEGIN {print 100 * ($MAIN_NS - $m0) / 1e9 / $3}")" $((TICKS - t0)) $((MAIN_WAKE - w0))
}
launch() { # program [arguments...]
  local run
  run=$(mktemp -d "$WORK/run.XXXX")
  mkdir -p "$run/config" && mkdir -m 700 "$run/runtime"
  printf '[options]\nSpeed=%s\nPoleSquatre=%s\n' "$SPEED" "$FIELD" >"$run/Zarn.ini"
  (cd "$run" && exec env -u DBUS_SESSION_BUS_ADDRESS -u SDL_AUDIODRIVER QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$SCALE" XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run/runtime" "$@") \
    >"$run/output.log" 2>&1 &
  GAME_PID=$!
  for ((i = 0; i < 1000; i++)); do
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) || true
    [ -n "$WINDOW" ] && break
    sleep 0.01
  done
  [ -n "$WINDOW" ] || fail "no game window"
  OUTPUT="$run/output.log"
}
finish() {
  kill -TERM "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
  if [ -s "$OUTPUT" ]; then
    echo "  the terminal got: $(head -c 300 "$OUTPUT" | tr '\n' '|')"
  else
    echo "  the terminal got nothing"
  fi
}
frame() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-16; }

echo "field $FIELD cells, $SPEED ms a tick; $(nproc) cores; $(date -u +%F)"

echo "Playing with a snake of $LENGTH segments:"
launch "$PLAYER" "$LENGTH"
sleep 2
F0=$(frame "$WINDOW")
measure "  playing" "$GAME_PID" "$SECONDS_CPU"
F1=$(frame "$WINDOW")
[ "$F0" != "$F1" ] && echo "  (frames: the snake moved)" || echo "  SUSPICIOUS: the field did not move"
finish

echo "The floor: a bare Qt window repainting four cells every $SPEED ms:"
(exec env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb SPEED="$SPEED" "$FLOOR") >/dev/null 2>&1 &
GAME_PID=$!
sleep 2
measure "  bare Qt window" "$GAME_PID" "$SECONDS_CPU"
kill -TERM "$GAME_PID" 2>/dev/null || true
wait "$GAME_PID" 2>/dev/null || true
GAME_PID=

echo "Waiting for a key after the round's start (from 100 ms after the window shows):"
launch "$GAME"
sleep 0.1
measure "  waiting after the start" "$GAME_PID" 5
echo "Waiting after a pause (Left, 0.3 s of play, p, then from 100 ms after):"
xdotool windowfocus "$WINDOW" 2>/dev/null || true
F0=$(frame "$WINDOW")
xdotool key --window "$WINDOW" Left 2>/dev/null
sleep 0.3
xdotool key --window "$WINDOW" p 2>/dev/null
sleep 0.1
F1=$(frame "$WINDOW")
measure "  paused" "$GAME_PID" 5
F2=$(frame "$WINDOW")
if [ "$F0" != "$F1" ] && [ "$F1" == "$F2" ]; then
  echo "  (frames: the field moved after Left and stood still after p)"
else
  echo "  SUSPICIOUS: the frames do not show moving, then paused"
fi
finish

# Full screen at 3840x2160: every cell zoomed, against the normal window on
# the same screen, at scale factors 1 and 2. The field of the usual 30 cells
# zooms the most there: 7 times at scale 1.
stop_xvfb
start_xvfb 3840x2160
FIELD=$FIELD_4K
for SCALE in 1 2; do
  echo "On a 3840x2160 screen at QT_SCALE_FACTOR $SCALE, $FIELD cells, $LENGTH_4K segments:"
  for mode in normal full; do
    if [ "$mode" = full ]; then
      launch "$PLAYER" "$LENGTH_4K" --full-screen
    else
      launch "$PLAYER" "$LENGTH_4K"
    fi
    sleep 2
    size=$(xdotool getwindowgeometry "$WINDOW" | awk '/Geometry/ {print $2}')
    F0=$(frame "$WINDOW")
    measure "  $([ "$mode" = full ] && echo "full screen" || echo "normal window") ($size)" \
      "$GAME_PID" "$SECONDS_CPU"
    F1=$(frame "$WINDOW")
    [ "$F0" != "$F1" ] || echo "  SUSPICIOUS: the field did not move"
    finish
  done
done
SCALE=1
