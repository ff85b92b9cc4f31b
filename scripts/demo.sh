#!/usr/bin/env bash
# The main job: builds Quorlin.exe and the stand-in terminal and shows the whole flow under Wine:
# three stand-in terminals, "&FIND", a command typed into all three at once, a line pasted from the
# clipboard, one terminal left out in the menu of terminals, "&Close". It takes three pictures on
# the way:
#   quorlin.png        Quorlin as it starts, before a search (enlarged twice)
#   quorlin-found.png  Quorlin and the terminals after typing and pasting, the title coloured
#   quorlin-menu.png   the menu of terminals open over them, one terminal left out
#   quorlin-choose.png the box of choosing by title over them, a pattern typed
# into $QUORLIN_DEMO_OUT (default build/demo; QUORLIN_DEMO_OUT=docs renews the README's pictures).
# QUORLIN_DEMO_DPI=144 runs it at 150% (the prefix's LogPixels, put back afterwards), the
# terminals placed and sized to match, the first picture not enlarged.
#
# With no X display it runs on a private Xvfb and ends by itself. On the user's display (when
# $DISPLAY answers) it goes at a pace one can follow and leaves Quorlin open to try; close it
# ("&X") to end the demo.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
out=${QUORLIN_DEMO_OUT:-$root/build/demo}
work=$root/build/demo/run
die() { echo "demo: $*" >&2; exit 1; }

bash scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target Quorlin standin-terminal -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
bin=$root/build/windows/bin
mkdir -p "$out"
rm -rf "$work"
mkdir -p "$work"
out=$(cd "$out" && pwd)

on_display=""
# A pause before each step: without a window manager the thread that closed a box answers nothing
# for a while, and keys typed meanwhile were lost now and then (seen on this machine's Xvfb).
pace=0.5
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  on_display=$DISPLAY
  pace=0.8
  # A window manager is there: a prefix whose windows it manages.
  export QUORLIN_RIG_ON_DISPLAY=$DISPLAY
  export QUORLIN_WINEPREFIX=${QUORLIN_WINEPREFIX:-$root/build/wineprefix-desktop}
  export QUORLIN_RIG_DIR=${QUORLIN_RIG_DIR:-$root/build/wine-rig-desktop}
fi
# The demo clicks with xdotool: its rig leaves the X pointer free.
export QUORLIN_RIG_HOLD_POINTER=0
# A rig that was running before the demo is left running after it.
if scripts/wine-rig.sh env >/dev/null 2>&1; then
  rig=$(scripts/wine-rig.sh env)
  state=${QUORLIN_RIG_DIR:-$root/build/wine-rig}
  [ ! -f "$state/pointer.pid" ] || die "the test rig holds the X pointer: stop it first (scripts/wine-rigs.sh stop)"
else
  rig=$(scripts/wine-rig.sh start)
  started_rig=1
fi
put_back_dpi() { :; }
# The scale put back before the rig that the demo started stops.
on_exit() {
  put_back_dpi
  [ -z "${started_rig:-}" ] || scripts/wine-rig.sh stop >/dev/null 2>&1
}
trap on_exit EXIT
# Wine's environment only for Wine: xdotool wants a UTF-8 locale that exists.
wine_env=$(printf '%s\n' "$rig" | sed -n 's/^export \([A-Z_]*=[^ ]*\).*/\1/p' | tr -d '"')
# The display's scale: every program Wine starts afterwards reads LogPixels as it starts.
dpi=${QUORLIN_DEMO_DPI:-96}
enlarge=200
if [ "$dpi" != 96 ]; then
  enlarge=100
  desktop_key='HKCU\Control Panel\Desktop'
  # shellcheck disable=SC2086 # one word a variable
  old_dpi=$(env $wine_env wine reg query "$desktop_key" /v LogPixels 2>/dev/null </dev/null |
    sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p' | tr -d '\r' || true)
  # shellcheck disable=SC2086
  put_back_dpi() {
    if [ -n "$old_dpi" ]; then
      env $wine_env wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$((16#$old_dpi))" /f
    else
      env $wine_env wine reg delete "$desktop_key" /v LogPixels /f
    fi </dev/null >/dev/null 2>&1 || true
  }
  # shellcheck disable=SC2086
  env $wine_env wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
fi
# A length at 96 DPI, at the demo's.
px() { echo $(($1 * dpi / 96)); }
display=$(printf '%s\n' "$rig" | sed -n 's/^export DISPLAY=//p')
# shellcheck disable=SC2086 # one word a variable
wine_bg() { env $wine_env wine "$@" </dev/null >>"$work/wine.log" 2>&1 & }
x() { env DISPLAY="$display" LC_ALL=C.UTF-8 "$@"; }
step() { echo "demo: $*"; sleep "$pace"; }
# The Windows name of a file here (Wine's Z: drive is the root).
# shellcheck disable=SC1003 # tr takes \\ for one backslash
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }

# wait_for MESSAGE COMMAND...: runs COMMAND until it succeeds, for up to 10 s, else ends the demo
# with MESSAGE.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  die "$what"
}
window() { x xdotool search --name "$1"; }
no_window() { ! window "$1"; }
# Whether terminal $3's log has at least $1 lines matching $2.
logged() { [ "$(grep -c -- "$2" "$work/crt$3.log" 2>/dev/null)" -ge "$1" ]; }
every_terminal() {
  local i
  for i in 1 2 3; do "$@" "$i" || return 1; done
}
# x, y, width and height of the first window named $1, on one line.
geometry() {
  local id
  id=$(window "$1" | head -1)
  x xdotool getwindowgeometry --shell "$id" | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | tr '\n' ' '
}
# The box of choosing by title, by its caption as Wine names its window (xdotool's --name does
# not match a Korean name here).
choose_box() {
  local w
  for w in $(x xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$(x xdotool getwindowname "$w")" = "제목으로 고르기" ] && { echo "$w"; return 0; }
  done
  return 1
}
no_choose_box() { ! choose_box; }
# Clicks at a point given as a fraction of the width and height of the window named $1.
click_in() {
  local g
  read -r -a g <<<"$(geometry "$1")"
  x xdotool mousemove "$(awk -v o="${g[0]}" -v s="${g[2]}" -v f="$2" 'BEGIN { printf "%d", o + s * f }')" \
    "$(awk -v o="${g[1]}" -v s="${g[3]}" -v f="$3" 'BEGIN { printf "%d", o + s * f }')" click 1
}
# The same with the right button, which opens Quorlin's menu there.
right_click_in() {
  local g
  read -r -a g <<<"$(geometry "$1")"
  x xdotool mousemove "$(awk -v o="${g[0]}" -v s="${g[2]}" -v f="$2" 'BEGIN { printf "%d", o + s * f }')" \
    "$(awk -v o="${g[1]}" -v s="${g[3]}" -v f="$3" 'BEGIN { printf "%d", o + s * f }')" click 3
}
# Saves the screen's rectangle X Y W H as $5, scaled by $6 percent.
picture() {
  x import -window root -crop "${3}x${4}+${1}+${2}" +repage "$work/shot.png"
  convert "$work/shot.png" -filter point -resize "$6%" "$5"
}
# The drawing of the title and the views reaches the screen a little after it is made.
settle() { sleep 1.2; }

quorlin='^Quorlin V.780$'
step "three stand-in terminals"
for i in 1 2 3; do
  wine_bg "$bin/standin-terminal.exe" --title "CRT $i" --view AfxFrameOrView42 --exit-on-close \
    --pos "$(px $((8 + (i - 1) * 292))),$(px 116),$(px 284),$(px 120)" --log "$(winpath "$work/crt$i.log")"
  wait_for "no terminal 'CRT $i' appeared" window "^CRT $i\$"
done
step "Quorlin"
# A first start, as after installing: no settings left from a test run in the same prefix (a
# terminal type other than "CRT" would find none of the stand-ins).
env $wine_env wine reg delete 'HKCU\Software\Delcamo\QUORLIN' /f </dev/null >>"$work/wine.log" 2>&1 || true
wine_bg "$bin/Quorlin.exe"
wait_for "Quorlin did not appear" window "$quorlin"
settle
read -r qx qy qw qh <<<"$(geometry "$quorlin")"
picture "$qx" "$qy" "$qw" "$qh" "$out/quorlin.png" "$enlarge"

step "FIND: Alt+F, and Enter closes the report"
click_in "$quorlin" 0.25 0.82
x xdotool key alt+f
wait_for "no report came" window '^Quorlin$'
sleep "$pace"
x xdotool key Return
wait_for "the report stayed" no_window '^Quorlin$'

step "typing 'uname -a' and Enter into all three"
x xdotool type --delay 30 'uname -a'
x xdotool key Return
wait_for "the typed line did not reach every terminal" every_terminal logged 1 'WM_KEYDOWN 0000000D'

step "copying a line in Notepad, and Paste"
printf '\xef\xbb\xbfecho 안녕하세요, Quorlin' >"$work/line.txt"
wine_bg notepad "$(winpath "$work/line.txt")"
wait_for "Notepad did not appear" window 'line.txt'
sleep "$pace"
click_in 'line.txt' 0.5 0.6
x xdotool key ctrl+a ctrl+c
sleep 0.3
x xdotool key alt+F4
wait_for "Notepad stayed" no_window 'line.txt'
click_in "$quorlin" 0.25 0.82
x xdotool key alt+p
x xdotool key Return
wait_for "the pasted line did not reach every terminal" every_terminal logged 2 'WM_KEYDOWN 0000000D'
settle
# Quorlin and the three terminals, with a margin.
read -r tx ty tw th <<<"$(geometry '^CRT 3$')"
right=$((tx + tw + 8))
bottom=$((ty + th + 8))
left=$((qx > 8 ? qx - 8 : 0))
top=$((qy > 8 ? qy - 8 : 0))
picture "$left" "$top" "$((right - left))" "$((bottom - top))" "$out/quorlin-found.png" 100

step "the menu of terminals: CRT 2 left out, then the menu open again"
# The menu opens at the pointer; Down twice selects the second terminal.
click_in "$quorlin" 0.25 0.82
right_click_in "$quorlin" 0.3 0.12
sleep 0.5
x xdotool key Down Down Return
wait_for "the title did not count the receivers" window '^Quorlin V.780 2/3$'
quorlin='^Quorlin V.780 2/3$'
sleep "$pace"
# On "&FIND", so that the menu leaves the title in sight.
right_click_in "$quorlin" 0.75 0.82
sleep 0.3
# The pointer off the menu, so that no item is highlighted in the picture.
read -r mx my <<<"$(geometry "$quorlin" | awk '{ print $1 + 4, $2 + 4 }')"
x xdotool mousemove "$mx" "$my"
settle
# The menu, with its pacing and password items, reaches below the terminals.
picture "$left" "$top" "$((right - left))" "$((bottom + $(px 68) - top))" "$out/quorlin-menu.png" 100
step "every terminal receives again: Escape, then the menu's \"모두 받기\" (A)"
x xdotool key Escape
sleep 0.3
right_click_in "$quorlin" 0.3 0.12
sleep 0.3
x xdotool key a
quorlin='^Quorlin V.780$'
wait_for "the title did not come back" window "$quorlin"

step "choosing by title: the menu's \"제목으로 고르기\" (S), '*2;*3' typed, and Escape"
right_click_in "$quorlin" 0.3 0.12
sleep 0.3
x xdotool key s
wait_for "the box of choosing by title did not appear" choose_box
sleep "$pace"
x xdotool type --delay 30 '*2;*3'
# The pointer off the box's buttons.
read -r mx my <<<"$(geometry "$quorlin" | awk '{ print $1 + 4, $2 + 4 }')"
x xdotool mousemove "$mx" "$my"
settle
read -r bx by bw bh <<<"$(x xdotool getwindowgeometry --shell "$(choose_box)" |
  sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | tr '\n' ' ')"
picture "$((bx < left ? bx : left))" "$top" "$((right - (bx < left ? bx : left)))" \
  "$((by + bh + 8 > bottom ? by + bh + 8 - top : bottom - top))" "$out/quorlin-choose.png" 100
x xdotool key Escape
wait_for "the box stayed open" no_choose_box

step "Close: Alt+C closes all three"
x xdotool key alt+c
for i in 1 2 3; do wait_for "terminal 'CRT $i' stayed open" no_window "^CRT $i\$"; done

echo "demo: pictures: $out/quorlin.png (before a search), $out/quorlin-found.png (three terminals found, typed into and pasted into), $out/quorlin-menu.png (the menu of terminals, one left out) and $out/quorlin-choose.png (the box of choosing by title)"
if [ -n "$on_display" ]; then
  echo "demo: Quorlin is still open on $on_display; close it (X) to end the demo"
  while window "$quorlin" >/dev/null 2>&1; do sleep 0.5; done
  exit 0
fi
x xdotool key alt+x
wait_for "Quorlin stayed open" no_window "$quorlin"
