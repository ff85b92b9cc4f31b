#!/usr/bin/env bash
# The Wine rig: a private Xvfb display, a Wine prefix inside the build tree set up for a Korean
# desktop (ANSI code page 949, a Hangul font for "굴림"), and a persistent wine server.
#
#   scripts/wine-rig.sh start   start the rig (or reuse the running one); prints its environment
#   scripts/wine-rig.sh env     print the running rig's environment as shell exports
#   scripts/wine-rig.sh stop    stop the wine server and Xvfb; nothing is left running
#
# Use:  eval "$(scripts/wine-rig.sh start)"; ...; scripts/wine-rig.sh stop
# QUORLIN_WINEPREFIX and QUORLIN_RIG_DIR move the prefix and the rig's state elsewhere
# (scripts/wine-run does that for its private rigs). QUORLIN_RIG_ON_DISPLAY=:N puts the rig on an
# existing X display, with its window manager, instead of a private Xvfb (scripts/demo.sh); give
# such a rig a prefix of its own, since its window settings differ. A private display's X pointer is
# held by the rig (scripts/hold-pointer.py), so that only SendInput moves the mouse;
# QUORLIN_RIG_HOLD_POINTER=0 leaves it free for xdotool.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
prefix=${QUORLIN_WINEPREFIX:-$root/build/wineprefix}
state=${QUORLIN_RIG_DIR:-$root/build/wine-rig}

die() { echo "wine-rig: $*" >&2; exit 1; }

# Everything Wine needs to see, for this rig's display $1.
rig_env() {
  cat <<EOF
export QUORLIN_RIG_DISPLAY=$1
export DISPLAY=$1
export WINEPREFIX=$prefix
export WINEARCH=win32
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ko_KR.UTF-8 2>/dev/null
EOF
}

running() {
  [ -f "$state/env" ] || return 1
  if [ -f "$state/xvfb.pid" ]; then
    kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null
  else
    xdpyinfo -display "$(sed -n 's/^export DISPLAY=//p' "$state/env")" >/dev/null 2>&1
  fi
}

# Waits up to $2 tenths of a second for display $1 to answer.
wait_display() {
  local i
  for ((i = 0; i < $2; i++)); do
    xdpyinfo -display "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb() {
  mkdir -p "$state"
  rm -f "$state/display"
  # -displayfd lets Xvfb take the first free display number itself, so two rigs never race.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ac \
    3>"$state/display" </dev/null >"$state/xvfb.log" 2>&1 &
  echo $! >"$state/xvfb.pid"
  local i n=""
  for ((i = 0; i < 100; i++)); do
    n=$(tr -dc 0-9 2>/dev/null <"$state/display" || true)
    [ -n "$n" ] && break
    kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null || die "Xvfb did not start: $(cat "$state/xvfb.log")"
    sleep 0.1
  done
  [ -n "$n" ] || die "Xvfb reported no display number"
  wait_display ":$n" 100 || die "display :$n does not answer"
  [ "${QUORLIN_RIG_HOLD_POINTER:-1}" = 0 ] || hold_pointer ":$n"
  echo ":$n"
}

# The X pointer, held by a client of the rig's own (scripts/hold-pointer.py says why).
hold_pointer() {
  rm -f "$state/pointer.ready"
  DISPLAY=$1 setsid python3 "$root/scripts/hold-pointer.py" </dev/null >"$state/pointer.ready" \
    2>"$state/pointer.log" &
  echo $! >"$state/pointer.pid"
  local i
  for ((i = 0; i < 100; i++)); do
    grep -qx held "$state/pointer.ready" 2>/dev/null && return 0
    kill -0 "$(cat "$state/pointer.pid")" 2>/dev/null || die "the pointer could not be held: $(cat "$state/pointer.log")"
    sleep 0.1
  done
  die "the pointer could not be held in time"
}

# The rig's settings, as a UTF-16 .reg file (`wine reg add` mangles Korean value names): a Hangul
# font for the Korean face names, no crash dialog, and on Xvfb, which has no window manager, windows
# that Wine manages and draws itself (else every window hidden or destroyed waits 2 s for one).
write_reg() {
  local text managed=N
  [ -n "${QUORLIN_RIG_ON_DISPLAY:-}" ] && managed=Y
  text=$(cat <<EOF
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"굴림"="NanumGothic"
"굴림체"="NanumGothicCoding"
"Gulim"="NanumGothic"
"GulimChe"="NanumGothicCoding"
"돋움"="NanumGothic"
"Dotum"="NanumGothic"
"바탕"="NanumMyeongjo"
"Batang"="NanumMyeongjo"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Managed"="$managed"
"Decorated"="$managed"

EOF
)
  { printf '\xff\xfe'; printf '%s\n' "$text" | sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } >"$1"
}

# Makes the prefix once; imports the settings again whenever they change.
make_prefix() {
  if [ ! -f "$prefix/system.reg" ]; then
    echo "wine-rig: making the Wine prefix $prefix (once)" >&2
    rm -rf "$prefix"
    mkdir -p "$prefix"
    wineboot --init </dev/null >"$state/wineboot.log" 2>&1 || die "wineboot failed: $(tail -5 "$state/wineboot.log")"
  fi
  local reg=$prefix/drive_c/quorlin-rig.reg
  write_reg "$reg.new"
  if ! cmp -s "$reg.new" "$reg" || [ ! -f "$prefix/.quorlin-rig" ]; then
    mv "$reg.new" "$reg"
    wine regedit /S 'C:\quorlin-rig.reg' </dev/null >/dev/null 2>&1 || die "regedit could not import the rig's settings"
    # The registry reaches the disk when the server ends.
    wineserver -w
    touch "$prefix/.quorlin-rig"
  fi
  rm -f "$reg.new"
}

cmd_start() {
  if running; then
    cat "$state/env"
    return 0
  fi
  # One rig per prefix at a time (the prefix has one wine server): the lock is held by the rig's
  # processes, which inherit it, for as long as the rig runs. scripts/wine-run takes it itself.
  if [ -z "${QUORLIN_RIG_LOCKED:-}" ]; then
    mkdir -p "$(dirname "$prefix")"
    exec 9>"$prefix.lock"
    flock -w 600 9 || die "another rig holds $prefix"
  fi
  cmd_stop >/dev/null 2>&1 || true
  local n
  if [ -n "${QUORLIN_RIG_ON_DISPLAY:-}" ]; then
    mkdir -p "$state"
    n=$QUORLIN_RIG_ON_DISPLAY
    wait_display "$n" 10 || die "display $QUORLIN_RIG_ON_DISPLAY does not answer"
  else
    n=$(start_xvfb)
  fi
  eval "$(rig_env "$n")"
  rig_env "$n" >"$state/env"
  make_prefix
  # A persistent server, then Wine's services and its desktop process (started by the first
  # window): they keep the standard streams of the command that launched them, so launch them
  # from one that has none worth holding.
  wineserver -p </dev/null >/dev/null 2>&1
  wine rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
  cat "$state/env"
}

cmd_stop() {
  if [ -f "$state/env" ]; then
    # shellcheck disable=SC1091
    . "$state/env"
    wineserver -k </dev/null >/dev/null 2>&1 || true
    timeout 20 wineserver -w </dev/null >/dev/null 2>&1 || true
  fi
  if [ -f "$state/pointer.pid" ]; then
    kill "$(cat "$state/pointer.pid")" 2>/dev/null || true
  fi
  if [ -f "$state/xvfb.pid" ]; then
    local pid
    pid=$(cat "$state/xvfb.pid")
    if kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
      kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -f "$state/env" "$state/xvfb.pid" "$state/display" "$state/pointer.pid" "$state/pointer.ready"
}

case "${1:-}" in
  start) cmd_start ;;
  stop) cmd_stop ;;
  env) running || die "no rig is running"; cat "$state/env" ;;
  *) echo "usage: $0 start|stop|env" >&2; exit 2 ;;
esac
