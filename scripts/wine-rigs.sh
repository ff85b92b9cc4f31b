#!/usr/bin/env bash
# Several Wine rigs side by side, so that ctest can run the Wine tests in parallel: rig 0 is the
# one of scripts/wine-rig.sh (build/wineprefix, build/wine-rig); rig k > 0 has a display of its own,
# a copy of rig 0's prefix in build/wineprefix-k and its state in build/wine-rig-k. Tests on
# different rigs share nothing: not the desktop, the clipboard, the registry nor the wine server.
#
#   scripts/wine-rigs.sh start N   start rigs 0 to N-1 (reusing running ones); writes the ctest
#                                  resource file build/wine-rigs.json, prints its path
#   scripts/wine-rigs.sh stop      stop every rig that runs
#
# ctest gives each Wine test one rig (its RESOURCE_GROUPS), and scripts/wine-run runs the test there.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
base=$build/wineprefix

die() { echo "wine-rigs: $*" >&2; exit 1; }

# A copy of rig 0's prefix for rig $1, made again whenever rig 0's settings are newer. Wine's own
# files are shared as hard links (nothing writes them); what a rig writes is its own: the registry,
# which the wine server saves by writing a new file, and the user's folders.
clone_prefix() {
  local to=$build/wineprefix-$1
  if [ -f "$to/.quorlin-rig" ] && [ ! "$base/.quorlin-rig" -nt "$to/.quorlin-rig" ]; then
    return 0
  fi
  rm -rf "$to" "$to.new"
  cp -al "$base" "$to.new"
  local f
  for f in "$to.new"/*.reg "$to.new/.quorlin-rig"; do
    cp --remove-destination -p "$base/${f##*/}" "$f"
  done
  rm -rf "$to.new/drive_c/users" "$to.new/drive_c/ProgramData"
  cp -a "$base/drive_c/users" "$base/drive_c/ProgramData" "$to.new/drive_c/"
  touch -r "$base/.quorlin-rig" "$to.new/.quorlin-rig"
  mv "$to.new" "$to"
}

start_rig() {
  QUORLIN_WINEPREFIX=$build/wineprefix-$1 QUORLIN_RIG_DIR=$build/wine-rig-$1 \
    "$root/scripts/wine-rig.sh" start >/dev/null
}

cmd_start() {
  local n=$1 k
  [[ $n =~ ^[0-9]+$ ]] && [ "$n" -ge 1 ] || die "the number of rigs must be 1 or more"
  # Rig 0 makes the prefix that the others copy.
  "$root/scripts/wine-rig.sh" start >/dev/null
  for ((k = 1; k < n; k++)); do clone_prefix "$k"; done
  local pids=()
  for ((k = 1; k < n; k++)); do
    start_rig "$k" &
    pids+=($!)
  done
  local failed=0
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" -eq 0 ] || die "a rig did not start"
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"rigs": ['
    for ((k = 0; k < n; k++)); do
      printf '%s{"id": "%d", "slots": 1}' "$([ "$k" -gt 0 ] && echo ', ')" "$k"
    done
    printf ']}]}\n'
  } >"$build/wine-rigs.json"
  echo "$build/wine-rigs.json"
}

cmd_stop() {
  local dir k
  for dir in "$build"/wine-rig-*; do
    [ -d "$dir" ] || continue
    k=${dir##*-}
    QUORLIN_WINEPREFIX=$build/wineprefix-$k QUORLIN_RIG_DIR=$dir "$root/scripts/wine-rig.sh" stop &
  done
  "$root/scripts/wine-rig.sh" stop &
  wait
}

case "${1:-}" in
  start) cmd_start "${2:-1}" ;;
  stop) cmd_stop ;;
  *) echo "usage: $0 start N|stop" >&2; exit 2 ;;
esac
