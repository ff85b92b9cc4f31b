#!/usr/bin/env bash
# The layout that .clang-format describes, over every C++ source of the repository:
# clang-format --dry-run --Werror, in parallel. Names each place that differs; exits non-zero then.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
files=$(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | wc -l)
[ "$files" -gt 0 ] || { echo "check-format: no C++ sources found"; exit 1; }
git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' |
  xargs -0 -P "$jobs" -n 8 clang-format --dry-run --Werror
echo "clang-format: $files files laid out as .clang-format says"
