#!/usr/bin/env bash
# CPU of the still dress-up screen in a real window under Xvfb: plays the route to the dress-up
# through X input (where to press comes from a headless run of the same route), lets the pointer
# rest, then reads the process's CPU time (utime + stime of /proc/PID/stat) over SECONDS.
# Usage: bench/window-cpu.sh [SECONDS]   (after ./dev build). Prints the CPU share, the peak
# resident memory of the run so far, and at the end the window's --frame-stats line.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BIN="$ROOT/build/dressup"
SECONDS_MEASURED=${1:-10}
work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/route.script" <<SCRIPT
wait 120
dump $work/pre.json
click play_button
wait 60
dump $work/title.json
click next_button
wait 100
type mia
wait 3
dump $work/story.json
SCRIPT
"$BIN" --headless --content "$ROOT/content" --script "$work/route.script" --save-dir "$work" >/dev/null
centre() {  # centre FILE NAME: stage point of the front-most visible node with that name
  python3 - "$1" "$2" <<'PY'
import json, sys
def find(n, name):
    if not n.get("visible", True): return None
    for c in reversed(n.get("children", [])):
        r = find(c, name)
        if r: return r
    if n.get("name") == name and "bounds" in n:
        b = n["bounds"]; return (int(b[0] + b[2] / 2), int(b[1] + b[3] / 2))
    return None
print(*find(json.load(open(sys.argv[1])), sys.argv[2]))
PY
}
read -r px py < <(centre "$work/pre.json" play_button)
read -r tx ty < <(centre "$work/title.json" next_button)
read -r sx sy < <(centre "$work/story.json" next_button)

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display
"$BIN" --content "$ROOT/content" --quit-after $((SECONDS_MEASURED + 40)) --frame-stats --save-dir "$work" >"$work/window.log" 2>&1 &
game=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name . 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
xdotool windowmove "$window" 0 0 windowsize "$window" 1024 768
click() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.15; xdotool click 1; }
sleep 5; click "$px" "$py"
sleep 3; click "$tx" "$ty"
sleep 5; xdotool type --delay 120 mia; sleep 0.5; click "$sx" "$sy"
sleep 8  # the cover has gone and the dress-up has settled

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
if [ -n "${PERF_OUT:-}" ]; then  # a profile of the measured seconds
  perf record -q -g -p "$game" -o "$PERF_OUT" -- sleep "$SECONDS_MEASURED" >/dev/null 2>&1
else
  sleep "$SECONDS_MEASURED"
fi
after=$(ticks)
awk -v d=$((after - before)) -v hz="$hz" -v s="$SECONDS_MEASURED" \
  'BEGIN { printf "window CPU %.1f %% of a core over %d s (still dress-up screen)\n", 100 * d / hz / s, s }'
awk '/VmHWM/ { printf "peak memory %.0f MB (VmHWM) after the route to the dress-up\n", $2 / 1024 }' "/proc/$game/status"
[ -n "${KEEP_SHOT:-}" ] && xwd -root -silent >"$KEEP_SHOT"
wait "$game" || true
game=""
grep '^frames ' "$work/window.log" || true
