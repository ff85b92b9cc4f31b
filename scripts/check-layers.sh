#!/usr/bin/env bash
# The program's folders stand in layers: each file of src/ includes only files of its own folder
# or of folders before it in this list, so that a part never reaches up to one that uses it.
# Names each include that reaches up; exits non-zero then.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root/src"
layers=(base settings terminals title search typing paste password menu script app)
rank() {
  local i
  for i in "${!layers[@]}"; do [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }; done
  echo -1
}
bad=0
for dir in */; do
  dir=${dir%/}
  [ "$(rank "$dir")" -ge 0 ] || { echo "check-layers: src/$dir is in no layer" >&2; bad=1; }
done
for file in */*.cpp */*.h; do
  own=$(rank "${file%%/*}")
  while IFS= read -r include; do
    folder=${include%%/*}
    if [ "$folder" = "$include" ]; then
      # A bare name is a header of the platform (framework.h, winsys.h, win.h) or of the system.
      [ ! -e "${file%%/*}/$include" ] || { echo "check-layers: $file: write \"${file%%/*}/$include\"" >&2; bad=1; }
      continue
    fi
    at=$(rank "$folder")
    if [ "$at" -lt 0 ] || [ "$at" -gt "$own" ]; then
      echo "check-layers: $file includes $include, above its own layer" >&2
      bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done
[ "$bad" -eq 0 ] || exit 1
echo "check-layers: every include of src/ stays in its layer or below (${layers[*]})"
