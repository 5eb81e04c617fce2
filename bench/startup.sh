#!/usr/bin/env bash
# Start-up time, peak memory and CPU use of the game, against a minimal Qt
# Widgets window, on a private Xvfb with no window manager and no session bus.
#
#   bench/startup.sh            # 11 start-ups of each program
#   RUNS=21 CPU_SECONDS=20 WORK_RUNS=5 BUILD_DIR=/tmp/b bench/startup.sh
#
# A measurement, not a test: it prints a table and exits 0 whatever the
# figures are (1 only when it cannot measure at all). Keep it out of ctest/CI.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
RUNS=${RUNS:-11}
BUILD_DIR=${BUILD_DIR:-build}
CPU_SECONDS=${CPU_SECONDS:-5}
WORK_RUNS=${WORK_RUNS:-3}
# The game keeps its audio device open for 3 s after the last cue (the start
# cue included); the CPU windows begin once it has closed.
SETTLE_S=4
WINDOW_TIMEOUT_S=20
GAME_TITLE='Зорган'
MINIMAL_TITLE='zarn-minimal-window'

fail() {
  echo "startup.sh: $*" >&2
  exit 1
}

[[ $RUNS =~ ^[1-9][0-9]?$ ]] || fail "RUNS must be a number from 1 to 99"
[[ $CPU_SECONDS =~ ^[1-9][0-9]?$ ]] || fail "CPU_SECONDS must be a number from 1 to 99"
[[ $WORK_RUNS =~ ^[1-9]$ ]] || fail "WORK_RUNS must be a number from 1 to 9"

tools/install-deps.sh xvfb xdotool time procps imagemagick valgrind # import: frames of the window
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target zarn zarn-sdl zarn-minimal-window
GAME=$(realpath "$BUILD_DIR/zarn")
MINIMAL=$(realpath "$BUILD_DIR/zarn-minimal-window")
if [ ! -x "$GAME" ] || [ ! -x "$MINIMAL" ]; then
  fail "the build made no $GAME or $MINIMAL"
fi

WORK=$(mktemp -d /tmp/zarn-startup.XXXXXX)
XVFB_PID=
declare -A STARTED # pid -> 1 for every program started here and not yet reaped

# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in "${!STARTED[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  if [ -n "$XVFB_PID" ]; then
    kill -TERM "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

# Microseconds since the epoch, without a fork (bash 5); the separator is
# stripped whatever the locale makes it.
nowUs() {
  local t=$EPOCHREALTIME
  NOW_US=${t//[!0-9]/}
}

# Waits until PID is gone, at most LIMIT seconds, then kills it for good.
reap() {
  local pid=$1 limit=${2:-5} i
  for ((i = 0; i < limit * 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.02
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset "STARTED[$pid]"
}

# ---- The X server: a free display of its own choosing, no window manager.
: >"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
  3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for ((i = 0; i < 500; i++)); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.02
done
[ -s "$WORK/display" ] || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
export DISPLAY

dbusDaemons() { pgrep -x dbus-daemon | sort || true; }
DBUS_BEFORE=$(dbusDaemons)
DBUS_NEW=

# Every program starts in a fresh working directory with its own config and
# runtime folders, no session bus address and no sound card. Sets LAUNCHED.
RUN_SEQ=0
launch() {
  RUN_SEQ=$((RUN_SEQ + 1))
  RUN_DIR="$WORK/run$RUN_SEQ"
  mkdir -p "$RUN_DIR/config"
  mkdir -m 700 "$RUN_DIR/runtime"
  if [ -n "${RUN_INI:-}" ]; then
    printf '%s\n' "$RUN_INI" >"$RUN_DIR/Zarn.ini"
  fi
  if [ -n "${RUN_SILENT:-}" ]; then
    # Sounds/ in the working directory wins over the game's own data.
    mkdir "$RUN_DIR/Sounds"
    cp "$WORK/silent.wav" "$RUN_DIR/Sounds/Begin.Wav"
  fi
}
start() {
  (cd "$RUN_DIR" && exec env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY \
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb \
    XDG_CONFIG_HOME="$RUN_DIR/config" XDG_RUNTIME_DIR="$RUN_DIR/runtime" \
    "$@") >>"$WORK/output.log" 2>&1 &
  LAUNCHED=$!
  STARTED[$LAUNCHED]=1
}

# Polls for a viewable window of PID; sets WINDOW. Fails on timeout or death.
waitWindow() {
  local pid=$1 deadline
  nowUs
  deadline=$((NOW_US + WINDOW_TIMEOUT_S * 1000000))
  WINDOW=
  while :; do
    WINDOW=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1) || true
    [ -n "$WINDOW" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    nowUs
    ((NOW_US < deadline)) || return 1
    sleep 0.002
  done
}

noteDbus() {
  local now
  now=$(dbusDaemons)
  if [ "$now" != "$DBUS_BEFORE" ]; then
    DBUS_NEW="$DBUS_NEW $(comm -13 <(echo "$DBUS_BEFORE") <(echo "$now") | tr '\n' ' ')"
  fi
}

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
calc() { awk "BEGIN {printf \"%.${2:-1}f\", $1}"; }

# ---- Start-up: launch to the first viewable window. The programs take
# turns, so a slow spell of the machine hits all of them alike. A third
# series runs the game with a start cue of no samples, to show what the game
# itself costs beside the cue.
python3 -c '
import sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(1); w.setframerate(11025); w.writeframes(b"")
' "$WORK/silent.wav"

startupRun() { # program title -> sets STARTUP_MS
  local program=$1 title=$2 t0 name
  launch
  nowUs
  t0=$NOW_US
  start "$program"
  waitWindow "$LAUNCHED" || fail "no window from $program within ${WINDOW_TIMEOUT_S} s"
  nowUs
  name=$(xdotool getwindowname "$WINDOW" 2>/dev/null || true)
  [[ $name == *"$title"* ]] || echo "startup.sh: window of $program is named \"$name\"" >&2
  noteDbus
  kill -TERM "$LAUNCHED" 2>/dev/null || true
  reap "$LAUNCHED"
  STARTUP_MS=$(calc "($NOW_US - $t0) / 1000" 1)
}

echo "Display $DISPLAY; $RUNS start-ups of each program (after one warm-up each)..."
: >"$WORK/minimal.ms"
: >"$WORK/game.ms"
: >"$WORK/silent.ms"
for ((run = 0; run <= RUNS; run++)); do
  startupRun "$MINIMAL" "$MINIMAL_TITLE"
  ((run == 0)) || echo "$STARTUP_MS" >>"$WORK/minimal.ms"
  startupRun "$GAME" "$GAME_TITLE"
  ((run == 0)) || echo "$STARTUP_MS" >>"$WORK/game.ms"
  RUN_SILENT=1
  startupRun "$GAME" "$GAME_TITLE"
  RUN_SILENT=
  ((run == 0)) || echo "$STARTUP_MS" >>"$WORK/silent.ms"
done
MIN_MS=$(median <"$WORK/minimal.ms")
GAME_MS=$(median <"$WORK/game.ms")
SILENT_MS=$(median <"$WORK/silent.ms")

# The start cue's length from its WAV header: data bytes over bytes per second.
CUE_MS=$(python3 - "$ROOT/data/Sounds/Begin.Wav" <<'EOF'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
pos, rate, size = 12, 0, 0
while pos + 8 <= len(data):
    tag, length = struct.unpack_from("<4sI", data, pos)
    if tag == b"fmt ":
        rate = struct.unpack_from("<I", data, pos + 16)[0]  # bytes per second
    elif tag == b"data":
        size = min(length, len(data) - pos - 8)
    pos += 8 + length + (length & 1)
print(f"{size * 1000 / rate:.1f}")
EOF
)
GOAL_MS=$(calc "1.15 * $MIN_MS + $CUE_MS" 1)

# ---- Start-up work: the instructions each program runs, in every thread,
# from its first one until the first frame of its window is on the screen
# (callgrind dumps its counts as QBackingStore::flush returns; the game with
# the empty start cue, which has nothing to play, so the game's SDL module
# loads after the frame, with the pad search). Unlike the times above these repeat from run to run
# to a few thousandths, so they show a change of the start-up's own work
# that the times' noise would hide. Forked children (Qt's attempt to start a
# session bus) count apart and are left out.
workRun() { # program -> sets WORK_IR
  local program=$1 dump i
  launch
  start valgrind --tool=callgrind --log-file="$RUN_DIR/valgrind.log" \
    --dump-after='QBackingStore::flush*' --callgrind-out-file="$RUN_DIR/callgrind.%p" "$program"
  dump="$RUN_DIR/callgrind.$LAUNCHED.1"
  for ((i = 0; i < CALLGRIND_TIMEOUT_S * 50; i++)); do
    [ -s "$dump" ] && grep -q '^summary:' "$dump" && break
    kill -0 "$LAUNCHED" 2>/dev/null || break
    sleep 0.02
  done
  kill -TERM "$LAUNCHED" 2>/dev/null || true
  reap "$LAUNCHED"
  WORK_IR=$(awk '/^summary:/ {print $2; exit}' "$dump" 2>/dev/null || true)
  [ -n "$WORK_IR" ] || fail "callgrind gave no count for $program"
}
CALLGRIND_TIMEOUT_S=120
echo "Start-up work under callgrind ($WORK_RUNS runs each)..."
: >"$WORK/minimal.ir"
: >"$WORK/game.ir"
for ((run = 0; run < WORK_RUNS; run++)); do
  workRun "$MINIMAL"
  echo "$WORK_IR" >>"$WORK/minimal.ir"
  RUN_SILENT=1
  workRun "$GAME"
  RUN_SILENT=
  echo "$WORK_IR" >>"$WORK/game.ir"
done
MIN_IR=$(median <"$WORK/minimal.ir")
GAME_IR=$(median <"$WORK/game.ir")

# ---- Peak memory: max RSS of a run that shows its window, sits 2 s and is
# ended with SIGTERM (neither program has a close shortcut, and no window
# manager is there to deliver a close request).
peakRun() { # program -> sets PEAK_KIB
  local program=$1 child='' i
  launch
  start /usr/bin/time -f %M -o "$RUN_DIR/maxrss" "$program"
  for ((i = 0; i < 500; i++)); do
    child=$(pgrep -P "$LAUNCHED" | head -n1) || true
    [ -n "$child" ] && break
    sleep 0.01
  done
  [ -n "$child" ] || fail "/usr/bin/time started no $program"
  STARTED[$child]=1
  waitWindow "$child" || fail "no window from $program within ${WINDOW_TIMEOUT_S} s"
  sleep 2
  noteDbus
  kill -TERM "$child" 2>/dev/null || true
  reap "$child"
  reap "$LAUNCHED"
  PEAK_KIB=$(tail -n1 "$RUN_DIR/maxrss")
}
echo "Peak memory..."
peakRun "$MINIMAL"
MIN_KIB=$PEAK_KIB
peakRun "$GAME"
GAME_KIB=$PEAK_KIB

# ---- CPU: clock ticks of utime + stime (all threads) over CPU_SECONDS, and
# for a finer look the nanoseconds of every thread and of the GUI thread
# alone, with the GUI thread's wake-ups.
TCK=$(getconf CLK_TCK)
cpuSample() { # pid -> TICKS, MAIN_NS, MAIN_WAKE and one "tid ns" line a thread in THREADS
  local pid=$1 line t ns fields
  read -r line <"/proc/$pid/stat"
  line=${line##*) } # the fields after the command name, from the state on
  read -r -a fields <<<"$line"
  TICKS=$((fields[11] + fields[12]))
  THREADS=
  for t in /proc/"$pid"/task/*; do
    read -r ns _ <"$t/schedstat" 2>/dev/null && THREADS+="${t##*/} $ns"$'\n'
  done
  read -r MAIN_NS _ <"/proc/$pid/task/$pid/schedstat"
  MAIN_WAKE=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$pid/task/$pid/status")
}
cpuBegin() {
  cpuSample "$1"
  T0=$TICKS M0=$MAIN_NS W0=$MAIN_WAKE THREADS0=$THREADS
  nowUs
  C0=$NOW_US
}
declare -A CPU # phase.figure -> value
cpuEnd() { # phase pid
  local phase=$1 wall all
  cpuSample "$2"
  nowUs
  wall=$((NOW_US - C0))
  # Threads that ended within the window take their time with them; those
  # that began in it count from zero.
  all=$(awk 'NR == FNR {begin[$1] = $2; next} {sum += $2 - ($1 in begin ? begin[$1] : 0)} END {print sum + 0}' \
    <(printf '%s' "$THREADS0") <(printf '%s' "$THREADS"))
  CPU[$phase.ticks]=$((TICKS - T0))
  CPU[$phase.pct]=$(calc "100 * ($TICKS - $T0) / $TCK / ($wall / 1e6)" 2)
  CPU[$phase.fine]=$(calc "100 * $all / 1e3 / $wall" 3)
  CPU[$phase.main]=$(calc "100 * ($MAIN_NS - $M0) / 1e3 / $wall" 3)
  CPU[$phase.wake]=$(calc "($MAIN_WAKE - $W0) / ($wall / 1e6)" 1)
  CPU[$phase.ended]=$(awk 'NR == FNR {end[$1] = 1; next} !($1 in end) {n++} END {print n + 0}' \
    <(printf '%s' "$THREADS") <(printf '%s' "$THREADS0"))
}

# A picture of the window, to tell a moving snake from a stopped game.
frame() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -c1-16; }
key() { xdotool key --window "$1" "$2" 2>/dev/null || true; }

echo "CPU waiting for a key and paused..."
RUN_INI=
launch
start "$GAME"
GAME_PID=$LAUNCHED
waitWindow "$GAME_PID" || fail "no game window within ${WINDOW_TIMEOUT_S} s"
W=$WINDOW
xdotool windowfocus "$W" 2>/dev/null || true
sleep "$SETTLE_S"
cpuBegin "$GAME_PID"
sleep "$CPU_SECONDS"
cpuEnd IDLE "$GAME_PID"
F0=$(frame "$W")
key "$W" Left
sleep 0.3
F1=$(frame "$W")
key "$W" p
sleep 0.5
F2=$(frame "$W")
cpuBegin "$GAME_PID"
sleep "$CPU_SECONDS"
cpuEnd PAUSE "$GAME_PID"
F3=$(frame "$W")
if [ "$F0" != "$F1" ] && [ "$F2" == "$F3" ]; then
  PAUSE_SEEN="the field moved after Left and stood still after p"
else
  PAUSE_SEEN="SUSPICIOUS: the frames do not show moving, then paused ($F0 $F1 $F2 $F3)"
fi
noteDbus
kill -TERM "$GAME_PID" 2>/dev/null || true
reap "$GAME_PID"

echo "CPU playing at 50 ms per tick..."
RUN_INI=$'[options]\nSpeed=50'
launch
start "$GAME"
GAME_PID=$LAUNCHED
RUN_INI=
waitWindow "$GAME_PID" || fail "no game window within ${WINDOW_TIMEOUT_S} s"
W=$WINDOW
xdotool windowfocus "$W" 2>/dev/null || true
sleep "$SETTLE_S"
STEPS=$((CPU_SECONDS * 4)) # a turn every 0.25 s: five cells a side at 50 ms
TURNS=(Up Right Down Left)
STILL=0
cpuBegin "$GAME_PID"
key "$W" Left
start0=$C0
last=
for ((s = 1; s <= STEPS; s++)); do
  nowUs
  wait_us=$((start0 + s * 250000 - NOW_US))
  ((wait_us > 0)) && sleep "$(calc "$wait_us / 1e6" 3)"
  f=$(frame "$W")
  [ "$f" == "$last" ] && STILL=$((STILL + 1))
  last=$f
  ((s < STEPS)) && key "$W" "${TURNS[$(((s - 1) % 4))]}"
done
cpuEnd PLAY "$GAME_PID"
noteDbus
kill -TERM "$GAME_PID" 2>/dev/null || true
reap "$GAME_PID"

# ---- Report.
verdict() { awk "BEGIN {print ($1) ? \"yes\" : \"NO\"}"; }
MIN_MIB=$(calc "$MIN_KIB / 1024" 1)
GAME_MIB=$(calc "$GAME_KIB / 1024" 1)
echo
echo "Start-up runs (ms), minimal: $(tr '\n' ' ' <"$WORK/minimal.ms")"
echo "Start-up runs (ms), game:    $(tr '\n' ' ' <"$WORK/game.ms")"
echo "Start-up runs (ms), game with an empty start cue: $(tr '\n' ' ' <"$WORK/silent.ms")"
echo "Start-up work (instructions), minimal: $(tr '\n' ' ' <"$WORK/minimal.ir")"
echo "Start-up work (instructions), game with an empty start cue: $(tr '\n' ' ' <"$WORK/game.ir")"
echo
row() { printf '%-34s %12s %12s   %-28s %s\n' "$@"; }
row "figure" "zarn" "minimal" "goal" "met"
row "start-up, median of $RUNS (ms)" "$GAME_MS" "$MIN_MS" \
  "<= 1.15 x $MIN_MS + $CUE_MS = $GOAL_MS" "$(verdict "$GAME_MS <= $GOAL_MS")"
row "  ratio zarn / minimal" "$(calc "$GAME_MS / $MIN_MS" 2)"
# Not a goal of its own: with a silent cue nothing overlaps the start-up, so
# this shows the game's own cost beside the cue it plays.
row "  with an empty start cue (ms)" "$SILENT_MS" "$MIN_MS" "(shown, not a goal)" \
  "ratio $(calc "$SILENT_MS / $MIN_MS" 2)"
row "start-up work (M instructions)" "$(calc "$GAME_IR / 1e6" 1)" "$(calc "$MIN_IR / 1e6" 1)" \
  "<= 1.5 x minimal" "$(verdict "$GAME_IR <= 1.5 * $MIN_IR")"
row "  ratio zarn / minimal" "$(calc "$GAME_IR / $MIN_IR" 2)"
row "peak memory (MiB, max RSS)" "$GAME_MIB" "$MIN_MIB" "< 40" "$(verdict "$GAME_KIB < 40 * 1024")"
for phase in IDLE PAUSE PLAY; do
  case $phase in
  IDLE) label="CPU waiting for a key (% core)" goal="0" limit=0.02 ;;
  PAUSE) label="CPU paused (% core)" goal="0" limit=0.02 ;;
  PLAY) label="CPU playing, 50 ms/tick (% core)" goal="< 1" limit=1 ;;
  esac
  row "$label" "${CPU[$phase.pct]}" "-" "$goal" "$(verdict "${CPU[$phase.fine]} < $limit")"
  row "  clock ticks in ${CPU_SECONDS} s (1/$TCK s)" "${CPU[$phase.ticks]}"
  row "  live threads, schedstat (% core)" "${CPU[$phase.fine]}"
  row "  GUI thread alone (% core)" "${CPU[$phase.main]}"
  row "  GUI thread wake-ups per s" "${CPU[$phase.wake]}"
  row "  threads ended in the window" "${CPU[$phase.ended]}"
done
if [ -z "$DBUS_NEW" ]; then
  DBUS_SEEN="yes: DBUS_SESSION_BUS_ADDRESS unset, empty XDG_RUNTIME_DIR, no new dbus-daemon"
else
  DBUS_SEEN="NO: new dbus-daemon process(es):$DBUS_NEW"
fi
echo "Runs without a session bus: $DBUS_SEEN"
if ! command -v dbus-launch >/dev/null; then
  echo "  (no dbus-launch on this machine, so libdbus could not autolaunch a bus either)"
fi
echo
echo "Method: private Xvfb $DISPLAY, no window manager; SDL_AUDIODRIVER=dummy, QT_QPA_PLATFORM=xcb,"
echo "fresh working, config and runtime folders per run. Start-up: bash \$EPOCHREALTIME before the"
echo "launch to 'xdotool search --onlyvisible --pid' succeeding (polled every ~5 ms). Memory:"
echo "/usr/bin/time -f %M, window shown 2 s, ended by SIGTERM. CPU: /proc/PID/stat utime+stime over"
echo "${CPU_SECONDS} s, from ${SETTLE_S} s after the window showed; 'met' is judged on the finer schedstat"
echo "figure ('0' means under 0.02 %), which misses a thread that ends within the window."
echo "Start-up work: callgrind's count of instructions (all threads) from the program's first one"
echo "to the return of its first QBackingStore::flush, median of $WORK_RUNS; the game with the empty start cue."
echo "Paused check: $PAUSE_SEEN."
echo "Playing: steered in a square, a turn every 0.25 s; $STILL of $STEPS quarter-second frames showed"
echo "no movement (a blocking cue of a meal or a lost life holds the clock; a lost life then waits"
echo "for the next turn's key)."
if [ -s "$WORK/output.log" ]; then
  echo "Program output (each distinct line once):"
  sort "$WORK/output.log" | uniq -c | sed 's/^/  /'
fi
exit 0
