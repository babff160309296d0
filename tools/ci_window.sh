#!/usr/bin/env bash
# Starts the real game in a real window under Xvfb, clicks in it, takes a picture and closes it as a player
# would; fails when the window never shows, the game dies, or it does not end cleanly.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/tanglet}
shots=${SHOTS:-build/shots}
mkdir -p "$shots"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 720x1280x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$data"; }
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$game" --data-dir "$data" --screen 540x960 >"$shots/window.log" 2>&1 &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Tanglet$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$shots/window.log"; echo "the game ended before its window showed"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window within ten seconds"; exit 1; }
sleep 2
xdotool mousemove --window "$window" 200 400 click 1
sleep 1
if command -v import >/dev/null; then import -window root "$shots/window.png" || true; fi
# Without a window manager there is nobody to pass on a close request: SIGTERM is the phone's close too.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$shots/window.log"; echo "the game exited with $status"; exit 1; }
[ -f "$data/tanglet.lock" ] || { echo "the game made no data folder"; exit 1; }
echo "window: shown, clicked and closed cleanly"
