#!/usr/bin/env bash
# The game in a real X11 window (Xvfb, whose GLX makes no OpenGL ES 3.0
# context, so the window comes up through EGL): it draws the main screen (the
# screenshot is not blank), and a mouse drag made by xdotool on a stage throws
# a ball. Exits 77 (skipped) when Xvfb or xdotool is not installed.
#
#   window_under_xvfb.sh <answer-arena binary>
set -uo pipefail
game=$1
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
[[ -n ${KEEP:-} ]] && echo "work folder: $work"
xvfb_pid=
game_pid=
cleanup() {
  local pids="$game_pid $xvfb_pid"
  [[ -n ${pids// /} ]] && kill $pids 2>/dev/null
  # A loaded machine may take a while to wind down; never wait on it for ever.
  for _ in $(seq 50); do
    kill -0 $pids 2>/dev/null || break
    sleep 0.1
  done
  [[ -n ${pids// /} ]] && kill -9 $pids 2>/dev/null
  wait 2>/dev/null
  [[ -n ${KEEP:-} ]] || rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  for f in "$work"/*.log; do echo "--- $f"; tail -n 30 "$f"; done
  exit 1
}

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
[[ -s $work/display ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -n 1 "$work/display")
unset SDL_VIDEODRIVER WAYLAND_DISPLAY

# 1. The main screen (after the loading screen), drawn in the window.
"$game" --window 540x960 --frames 200 --screenshot "$work/main.png" --seed 1 --data-dir "$work/data1" \
  >"$work/main.log" 2>&1 || fail "the game exited $? drawing the main screen"
grep -q "window: 540x960 on x11" "$work/main.log" || fail "no X11 window was opened"
python3 - "$work/main.png" <<'EOF' || fail "the main screen is blank"
# Counts distinct colours in the PNG the game saved (8-bit RGBA, no interlace).
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
pos, idat, w, h = 8, b"", 0, 0
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b"IHDR":
        w, h = struct.unpack(">II", body[:8])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
stride = w * 4 + 1
colours = {raw[y * stride + 1 + x * 4:y * stride + 4 + x * 4] for y in range(0, h, 8) for x in range(0, w, 8)}
print(f"main screen {w}x{h}: {len(colours)} colours")
sys.exit(0 if w == 540 and h == 960 and len(colours) >= 16 else 1)
EOF

# 2. A stage, and throws made with the mouse until the game says one flew.
"$game" --window 540x960 --play --seed 1 --data-dir "$work/data2" >"$work/play.log" 2>&1 &
game_pid=$!
thrown=0
for _ in $(seq 40); do
  sleep 0.5
  kill -0 "$game_pid" 2>/dev/null || fail "the game stopped during the stage"
  window=$(xdotool search --sync --limit 1 --name "Answer Arena" 2>/dev/null | head -n 1)
  [[ -n $window ]] || continue
  # From the resting point of the hand (0.3 of the height from the bottom) up.
  xdotool mousemove --window "$window" 270 672 mousedown 1 \
    mousemove --window "$window" 270 620 sleep 0.05 mousemove --window "$window" 270 560 sleep 0.05 \
    mousemove --window "$window" 270 480 sleep 0.05 mouseup 1 2>/dev/null
  if grep -q "the player threw a ball" "$work/play.log"; then
    thrown=1
    break
  fi
done
[[ $thrown == 1 ]] || fail "no mouse drag threw a ball"
grep -q "on x11" "$work/play.log" || fail "the stage ran without an X11 window"
echo "window under Xvfb: main screen drawn, a mouse drag threw a ball"
