#!/usr/bin/env bash
# The relay benchmarks under Wine: builds the Windows preset and prints the figures, each beside
# its baseline measured in the same run. Takes about an hour (the paste posts 20 million
# messages).
#   scripts/bench.sh [broadcast|paste|hangul|search]
#   scripts/bench.sh putty                        the paste to 10 PuTTY frames (terminal type 1)
#   scripts/bench.sh script                       a run from a script, 8 KiB to 10 views
#   scripts/bench.sh terminals [typing|waiting]   300 terminals in 30 programs (about 15 minutes)
#   scripts/bench.sh choose [box|tokens]          choosing by title, the paste with variables
# The paste's sizes and rounds: QUORLIN_BENCH_PASTE_KIB=8,64 and QUORLIN_BENCH_ROUNDS=7 (the defaults).
# QUORLIN_BENCH_OTHER_EXE='Z:\path\to\Quorlin.exe' adds another build to the paste's rounds.
# QUORLIN_BENCH_PASTE_SIDES=exe,console runs only those of the paste's sides (exe, onpaste, loop,
# console, other): at 64 KiB a round of every side takes many minutes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
cmake --preset windows >/dev/null
cmake --build --preset windows -j"$(nproc)" --target relay-bench startup-bench many-terminals-bench choose-bench
eval "$(bash scripts/wine-rig.sh start)"
trap 'bash scripts/wine-rig.sh stop >/dev/null 2>&1' EXIT
if [ "${1:-}" = choose ]; then
  shift
  QUORLIN_WINE_TIMEOUT=7200 scripts/wine-run build/windows/bin/choose-bench.exe "$@"
  exit
fi
if [ "${1:-}" = terminals ]; then
  shift
  QUORLIN_WINE_TIMEOUT=7200 scripts/wine-run build/windows/bin/many-terminals-bench.exe "$@"
  exit
fi
QUORLIN_WINE_TIMEOUT=7200 scripts/wine-run build/windows/bin/relay-bench.exe "$@"
if [ $# -eq 0 ]; then
  scripts/wine-run build/windows/bin/startup-bench.exe
  QUORLIN_WINE_TIMEOUT=7200 scripts/wine-run build/windows/bin/many-terminals-bench.exe
  QUORLIN_WINE_TIMEOUT=7200 scripts/wine-run build/windows/bin/choose-bench.exe
fi
