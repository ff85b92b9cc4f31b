#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks of .clang-tidy over the program's own sources in
# src/ and platform/, as the native build compiles them (its compile_commands.json) and as the
# Windows build compiles them (the clang preset's: the application object and platform/win32/
# exist only there, and the types have their 32-bit sizes). Every file runs in parallel. Exits
# non-zero on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
out=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-tidy.XXXXXX")
trap 'rm -rf "$out"' EXIT
mkdir "$out/logs"

# The program's translation units in a build's compile_commands.json (CMake writes one "file"
# line per unit).
units() {
  sed -n 's/^  "file": "\(.*\)",\{0,1\}$/\1/p' "$1/compile_commands.json" |
    grep -E "^$root/(src|platform)/" | sort -u
}

for preset in native windows-clang; do
  build=build/$preset
  # The test command configures both builds itself before it starts this beside its builds.
  [ -n "${QUORLIN_TIDY_CONFIGURED:-}" ] ||
    cmake --preset "$preset" >"$out/$preset-configure.txt" 2>&1 || {
    cat "$out/$preset-configure.txt"
    echo "clang-tidy.sh: configuring $preset failed"
    exit 1
  }
  # Generated headers (the resources' version) exist after configuring; nothing else is needed.
  units "$build" | sed "s|^|$preset $build |" >"$out/$preset-units.txt"
  [ -s "$out/$preset-units.txt" ] || { echo "clang-tidy.sh: no sources of src/ or platform/ in $build"; exit 1; }
done

# Findings in headers count when the header is ours: the filter starts at this checkout, so that
# folders named src above it (/usr/src) do not match.
cat "$out"/*-units.txt | xargs -P "$jobs" -L 1 sh -c '
  log=$0/logs/$1-$(echo "${3#$PWD/}" | tr / _).txt
  clang-tidy -p "$2" --quiet --header-filter="^$PWD/(src|platform)/" "$3" >"$log" 2>&1 ||
    echo "$1 $3" >>"$0/failed.txt"
' "$out" || true

count=0
for log in "$out"/logs/*.txt; do
  count=$((count + 1))
  # clang-tidy tells how many warnings it left out of system headers; only findings matter.
  if grep -q -E 'warning:|error:' "$log"; then cat "$log"; fi
done
status=0
if [ -f "$out/failed.txt" ]; then
  echo "clang-tidy.sh: findings in:"
  sed 's/^/  /' "$out/failed.txt"
  status=1
fi
listed=$(cat "$out"/*-units.txt | wc -l)
if [ "$count" -ne "$listed" ]; then
  echo "clang-tidy.sh: $listed translation units listed, $count checked"
  status=1
fi
echo "clang-tidy: $count translation units checked"
exit $status
