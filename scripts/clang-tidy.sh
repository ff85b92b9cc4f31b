#!/usr/bin/env bash
# Static analysis: clang-tidy with the checks of .clang-tidy over the program's own sources in
# src/ and platform/, as the native build compiles them (its compile_commands.json) and as the
# Windows build compiles them (the clang preset's: the application object and platform/win32/
# exist only there, and the types have their 32-bit sizes). The units run in parallel, the largest
# first. A unit found clean is not analysed again until something it reads changes (its source,
# a header, its compile command, .clang-tidy or clang-tidy itself): the cache is build/clang-tidy-cache,
# or QUORLIN_TIDY_CACHE; QUORLIN_TIDY_CACHE=off analyses every unit. Exits non-zero on any finding.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
out=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-tidy.XXXXXX")
trap 'rm -rf "$out"' EXIT

cache=${QUORLIN_TIDY_CACHE:-$root/build/clang-tidy-cache}
if [ "$cache" = off ]; then
  cache=$out/cache
fi

for preset in native windows-clang; do
  # The test command configures both builds itself before it starts this beside its builds.
  [ -n "${QUORLIN_TIDY_CONFIGURED:-}" ] ||
    cmake --preset "$preset" >"$out/$preset-configure.txt" 2>&1 || {
    cat "$out/$preset-configure.txt"
    echo "clang-tidy.sh: configuring $preset failed"
    exit 1
  }
  # Generated headers (the resources' version) exist after configuring; nothing else is needed.
done

/usr/bin/python3 scripts/clang-tidy-units.py "$root" "$jobs" "$cache" build/native build/windows-clang
