#!/usr/bin/env bash
# The main job: builds everything and starts Quorlin.exe with three stand-in terminals under Wine.
# On the user's X display (when $DISPLAY answers) the programs stay up until Quorlin is closed. With
# no display they run on a private Xvfb: the demo finds the terminals, types a line into all three
# at once, saves screenshots and stops.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
out=${QUORLIN_DEMO_OUT:-$root/build/demo}

bash scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin=$root/build/windows/bin
mkdir -p "$out"

on_display=""
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  on_display=$DISPLAY
  # A window manager is there: a prefix whose windows it manages.
  export QUORLIN_RIG_ON_DISPLAY=$DISPLAY
  export QUORLIN_WINEPREFIX=$root/build/wineprefix-desktop
  export QUORLIN_RIG_DIR=$root/build/wine-rig-desktop
fi
rig=$(scripts/wine-rig.sh start)
trap 'scripts/wine-rig.sh stop >/dev/null 2>&1' EXIT
# Wine's environment only for Wine: xdotool wants a UTF-8 locale that exists.
wine_env=$(printf '%s\n' "$rig" | sed -n 's/^export \([A-Z_]*=[^ ]*\).*/\1/p' | tr -d '"')
display=$(printf '%s\n' "$rig" | sed -n 's/^export DISPLAY=//p')
wine_bg() { env $wine_env wine "$@" </dev/null >>"$out/wine.log" 2>&1 & }
x() { env DISPLAY="$display" LC_ALL=C.UTF-8 "$@"; }
# Waits up to 10 s for a window named $1.
wait_window() {
  for _ in $(seq 200); do
    x xdotool search --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "demo: no window '$1' appeared" >&2
  return 1
}

: >"$out/wine.log"
for i in 1 2 3; do
  wine_bg "$bin/standin-terminal.exe" --title "CRT $i" --view AfxFrameOrView42 \
    --pos "$((10 + (i - 1) * 420)),130,410,300"
  wait_window "^CRT $i\$"
done
wine_bg "$bin/Quorlin.exe"
wait_window '^Quorlin V.780$'

if [ -n "$on_display" ]; then
  sleep 1
  x import -window root "$out/quorlin.png"
  echo "demo: Quorlin and three stand-in terminals are on $on_display; screenshot: $out/quorlin.png"
  echo "demo: click FIND, then type; close Quorlin (X) to end the demo"
  while x xdotool search --name '^Quorlin V.780$' >/dev/null 2>&1; do sleep 0.5; done
  exit 0
fi

# Alt+F presses "&FIND"; Enter closes the report; then one line goes to every terminal.
x xdotool key alt+f
wait_window '^Quorlin$'
sleep 0.3
x import -window root "$out/quorlin-found.png"
x xdotool key Return
sleep 0.3
x xdotool type --delay 40 'echo 안녕하세요, Quorlin'
x xdotool key Return
x xdotool type --delay 40 'uptime'
# The title is drawn outside painting and reaches the screen up to a second later.
sleep 1.2
x import -window root "$out/quorlin.png"
echo "demo: screenshots: $out/quorlin.png (typed into three terminals) and $out/quorlin-found.png (the search's report)"
