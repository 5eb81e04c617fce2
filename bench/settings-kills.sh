#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it writes Zarn.ini, and
# checks what each kill left: the file parses, every key holds its old or its
# new value, and no temporary file stays behind.
#
#   bench/settings-kills.sh                       # 300 kills in each pass
#   KILLS=1000 SEED=7 XDISPLAY=79 bench/settings-kills.sh
#
# Two passes: the game as it is (its temporary file has no name on this file
# system), and the game with O_TMPFILE refused by a preloaded shim
# (bench/kills/NoTmpfile.cpp), so every write goes through a named
# `.Zarn.ini.zarn-tmp-XXXXXX~`. Each round starts the game on a private Xvfb with
# openbox (so that Ctrl+ shortcuts reach the focused window), sends a burst of
# language switches (Ctrl+R, Ctrl+E) and speed presets (Ctrl+F1..F3), each one
# a write, and kills the game at a random moment of the burst.
#
# A measurement, not a test: it prints a table and exits 0 when every kill
# passed its checks, 1 when one did not or nothing could be measured. Keep it
# out of ctest/CI.
set -euo pipefail
cd "$(dirname "$0")/.."
KILLS=${KILLS:-300}
SEED=${SEED:-1}
BUILD_DIR=${BUILD_DIR:-build}
KEYS_PER_BURST=${KEYS_PER_BURST:-12}
KEY_DELAY_MS=${KEY_DELAY_MS:-8}
WINDOW_TIMEOUT_S=20

fail() {
  echo "settings-kills.sh: $*" >&2
  exit 1
}

[[ $KILLS =~ ^[1-9][0-9]{0,4}$ ]] || fail "KILLS must be a number from 1 to 99999"
[[ $SEED =~ ^[0-9]{1,9}$ ]] || fail "SEED must be a number"
[[ $KEYS_PER_BURST =~ ^[1-9][0-9]?$ ]] || fail "KEYS_PER_BURST must be a number from 1 to 99"
[[ $KEY_DELAY_MS =~ ^[1-9][0-9]{0,2}$ ]] || fail "KEY_DELAY_MS must be a number from 1 to 999"
RANDOM=$SEED

tools/install-deps.sh xvfb xdotool openbox python3
cmake -S . -B "$BUILD_DIR" >/dev/null
cmake --build "$BUILD_DIR" -j8 --target zarn
GAME=$(realpath "$BUILD_DIR/zarn")
[ -x "$GAME" ] || fail "the build made no $GAME"

WORK=$(mktemp -d /tmp/zarn-kills.XXXXXX)
g++ -std=c++20 -shared -fPIC -O2 -o "$WORK/no-tmpfile.so" bench/kills/NoTmpfile.cpp -ldl

XVFB_PID=
WM_PID=
declare -A STARTED # pid -> 1 for every program started here and not yet reaped

# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in "${!STARTED[@]}"; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  for pid in $WM_PID $XVFB_PID; do
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 130" INT TERM HUP

# ---- The X server (XDISPLAY=N for a given display, else a free one) and openbox.
if [ -n "${XDISPLAY:-}" ]; then
  [[ $XDISPLAY =~ ^[0-9]{1,4}$ ]] || fail "XDISPLAY must be a display number"
  Xvfb ":$XDISPLAY" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  echo "$XDISPLAY" >"$WORK/display"
else
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
fi
DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
export DISPLAY
for ((i = 0; i < 250; i++)); do
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.02
done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
sleep 0.5

# An empty start cue in the working directory: the game shows its window at
# once instead of after the cue's 400 ms.
python3 -c '
import sys, wave
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(1); w.setsampwidth(1); w.setframerate(11025); w.writeframes(b"")
' "$WORK/silent.wav"

# The checker: the file after a kill against the file before the burst and
# the keys of the burst. It prints "ok K" (the first K presses reached the
# file) or "bad: why".
cat >"$WORK/check.py" <<'EOF'
import sys

WRITES = {"ctrl+r": ("RusLang", "1"), "ctrl+e": ("RusLang", "0"),
          "ctrl+F1": ("Speed", "150"), "ctrl+F2": ("Speed", "100"), "ctrl+F3": ("Speed", "50")}
WATCHED = {"RusLang", "Speed"}

def parse(path):
    data = open(path, "rb").read()
    text = data.decode("utf-8")  # raises on a torn multi-byte character
    if text.startswith("\ufeff"):
        text = text[1:]
    section, values, others = None, {}, []
    for line in text.split("\n"):
        t = line.rstrip("\r").strip()
        if not t or t[0] in ";#":
            others.append(line)
        elif t.startswith("["):
            if not t.endswith("]"):
                raise ValueError("broken section line %r" % line)
            section = t[1:-1].strip().lower()
            others.append(line)
        elif "=" in t and section is not None:
            key, value = (s.strip() for s in t.split("=", 1))
            if (section, key.lower()) in values:
                raise ValueError("key %s twice" % key)
            values[(section, key.lower())] = value
            if not (section == "options" and key in WATCHED):
                others.append(line)
        else:
            raise ValueError("line %r is no section, key or comment" % line)
    return values, others

before, after, keys = sys.argv[1], sys.argv[2], sys.argv[3:]
try:
    old_values, old_others = parse(before)
    new_values, new_others = parse(after)
except (ValueError, UnicodeDecodeError) as e:
    print("bad: does not parse:", e)
    sys.exit()
if new_others != old_others:
    print("bad: a line other than RusLang and Speed changed")
    sys.exit()
state = {k: old_values.get(("options", k.lower())) for k in WATCHED}
got = {k: new_values.get(("options", k.lower())) for k in WATCHED}
reached = [0] if got == state else []
for i, key in enumerate(keys):
    name, value = WRITES[key]
    state[name] = value
    if got == state:
        reached.append(i + 1)
for (section, key), value in old_values.items():
    if section != "options" or key not in {"ruslang", "speed"}:
        if new_values.get((section, key)) != value:
            print("bad: %s/%s lost its value" % (section, key))
            sys.exit()
print("ok %d" % max(reached) if reached else "bad: RusLang=%s Speed=%s after none of the presses"
      % (got["RusLang"], got["Speed"]))
EOF

SHORTCUTS=(ctrl+r ctrl+e ctrl+F1 ctrl+F2 ctrl+F3)
LEFT_AFTER_START=0 # stray files a start did not remove (must stay 0)

# Any file beside Zarn.ini counts, not only the names the clean-up knows.
strays() { find "$1" -maxdepth 1 -name '.Zarn.ini.*' | wc -l; }

# Starts the game in RUN_DIR, with PRELOAD when set; sets GAME_PID and WINDOW.
startGame() {
  (cd "$RUN_DIR" && exec env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u WAYLAND_DISPLAY \
    SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb LD_PRELOAD="${PRELOAD:-}" \
    XDG_CONFIG_HOME="$RUN_DIR/config" XDG_RUNTIME_DIR="$RUN_DIR/runtime" \
    "$GAME") >>"$WORK/output.log" 2>&1 &
  GAME_PID=$!
  STARTED[$GAME_PID]=1
  local i
  WINDOW=
  for ((i = 0; i < WINDOW_TIMEOUT_S * 200; i++)); do
    WINDOW=$(xdotool search --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n1) || true
    [ -n "$WINDOW" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || return 1
    sleep 0.005
  done
  return 1
}

stopGame() {
  kill -KILL "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  unset "STARTED[$GAME_PID]"
}

# One pass of KILLS rounds in a fresh working directory. Sets the PASS_* figures.
pass() {
  local name=$1 round keys k sleep_ms verdict sender reached=0 seen=0 bad=0 started before_strays
  RUN_DIR="$WORK/$name"
  mkdir -p "$RUN_DIR/config" "$RUN_DIR/Sounds"
  mkdir -m 700 "$RUN_DIR/runtime"
  cp "$WORK/silent.wav" "$RUN_DIR/Sounds/Begin.Wav"
  printf '%s\n' '[options]' 'RusLang=1' 'Speed=100' '' '[fame]' 'Name1=Вася' 'Score1=420' \
    'Name2=Bob' 'Score2=17' >"$RUN_DIR/Zarn.ini"
  started=$(date +%s)
  for ((round = 1; round <= KILLS; round++)); do
    startGame || fail "no window from the game in round $round of $name"
    # The settings were opened before the window showed: what an earlier
    # kill left must be gone by now.
    before_strays=$(strays "$RUN_DIR")
    if ((before_strays > 0)); then
      LEFT_AFTER_START=$((LEFT_AFTER_START + 1))
      echo "settings-kills.sh: $name round $round: a temporary file outlived the start" >&2
    fi
    timeout 5 xdotool windowactivate --sync "$WINDOW" >/dev/null 2>&1 || true
    cp "$RUN_DIR/Zarn.ini" "$WORK/before.ini"
    keys=()
    for ((k = 0; k < KEYS_PER_BURST; k++)); do
      keys+=("${SHORTCUTS[RANDOM % ${#SHORTCUTS[@]}]}")
    done
    xdotool key --clearmodifiers --delay "$KEY_DELAY_MS" "${keys[@]}" &
    sender=$!
    STARTED[$sender]=1
    sleep_ms=$((RANDOM % (KEYS_PER_BURST * KEY_DELAY_MS + 20)))
    sleep "$((sleep_ms / 1000)).$(printf '%03d' $((sleep_ms % 1000)))"
    stopGame
    wait "$sender" 2>/dev/null || true
    unset "STARTED[$sender]"

    # Counted as new files, so that leftovers piling up are not counted twice.
    (($(strays "$RUN_DIR") > before_strays)) && seen=$((seen + 1))
    verdict=$(python3 "$WORK/check.py" "$WORK/before.ini" "$RUN_DIR/Zarn.ini" "${keys[@]}")
    if [[ $verdict == ok* ]]; then
      ((${verdict#ok } > 0)) && reached=$((reached + 1))
    else
      bad=$((bad + 1))
      echo "settings-kills.sh: $name round $round: $verdict (keys: ${keys[*]})" >&2
      cp "$RUN_DIR/Zarn.ini" "$WORK/bad-$name-$round.ini"
    fi
  done
  # One start more, to see the last kill's leftovers cleared too.
  startGame || fail "no window from the game after the last round of $name"
  (($(strays "$RUN_DIR") > 0)) && LEFT_AFTER_START=$((LEFT_AFTER_START + 1))
  stopGame
  PASS_SECONDS=$(($(date +%s) - started))
  PASS_REACHED=$reached
  PASS_SEEN=$seen
  PASS_BAD=$bad
}

echo "Display $DISPLAY with openbox; $KILLS kills in each pass, seed $SEED," \
  "$KEYS_PER_BURST presses $KEY_DELAY_MS ms apart a round"
declare -A ROW
PRELOAD=
pass unnamed
ROW[unnamed]="| unnamed temporary file (O_TMPFILE) | $KILLS | $PASS_REACHED | $PASS_SEEN | $PASS_BAD | ${PASS_SECONDS} s |"
BAD_TOTAL=$PASS_BAD
PRELOAD="$WORK/no-tmpfile.so"
pass named
ROW[named]="| named temporary file (O_TMPFILE refused) | $KILLS | $PASS_REACHED | $PASS_SEEN | $PASS_BAD | ${PASS_SECONDS} s |"
BAD_TOTAL=$((BAD_TOTAL + PASS_BAD))

echo
echo "| pass | kills | kills after a write had landed | kills that left a new temporary file | bad files | time |"
echo "|---|---|---|---|---|---|"
echo "${ROW[unnamed]}"
echo "${ROW[named]}"
echo
echo "Starts that found a temporary file still there: $LEFT_AFTER_START"
((BAD_TOTAL == 0 && LEFT_AFTER_START == 0))
