#!/usr/bin/env bash
# Starts the real game in a real window under Xvfb, clicks in it, takes a picture and closes it as a player
# would; fails when the window never shows, the game dies, or it does not end cleanly.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/tanglet}
shots=${SHOTS:-build/shots}
mkdir -p "$shots"
data=$(mktemp -d)
xdir=$(mktemp -d)
# The server takes a free display number and writes it down once it listens, so that another X server on the
# machine never takes this one's place.
Xvfb -displayfd 3 -screen 0 720x1280x24 -nolisten tcp 3>"$xdir/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null || true; rm -rf "$data" "$xdir"; }
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$xdir/display" ] && break; sleep 0.1; done
[ -s "$xdir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(tr -d '[:space:]' <"$xdir/display")
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$game" --data-dir "$data" --screen 540x1200 >"$shots/window.log" 2>&1 &
pid=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Tanglet$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$shots/window.log"; echo "the game ended before its window showed"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "no window within ten seconds"; exit 1; }
# The window opens in the shape of the screen that it shows (540 x 1200 here, not the default 9 by 16).
read -r width height < <(xdotool getwindowgeometry "$window" | sed -nE 's/.*Geometry: ([0-9]+)x([0-9]+).*/\1 \2/p')
awk -v w="$width" -v h="$height" 'BEGIN { r = w / h; exit !(r > 0.44 && r < 0.46) }' ||
  { echo "the window is ${width}x$height, not shaped like the 540x1200 screen"; exit 1; }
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
