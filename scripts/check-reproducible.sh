#!/usr/bin/env bash
# Proves that the release is reproducible: the working tree's files (tracked and new, not ignored), copied into two
# folders of different paths, with different file times, packaged at the same moment but one of
# the two with its clock 40 days and 5 hours ahead (faketime), give a byte-identical Quorlin.exe
# and a byte-identical package. Exits non-zero when they differ or a build fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
epoch=$(git log -1 --format=%ct)
work=$(mktemp -d "${TMPDIR:-/tmp}/quorlin-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT

a=$work/a/Quorlin
b=$work/second-place/deeper/q
mkdir -p "$a" "$b"
for dir in "$a" "$b"; do
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$dir"
done
find "$b" -exec touch -h -d '2001-02-03 04:05:06' {} +

# The two builds run side by side; the second one's clock is 40 days and 5 hours ahead.
package() { (cd "$1" && SOURCE_DATE_EPOCH=$epoch "${@:2}" bash scripts/package.sh) >"$1.out" 2>"$1.log"; }
package "$a" &
pa=$!
package "$b" faketime -f '+40d 5h' &
pb=$!
status=0
wait $pa || { echo "check-reproducible: the first build failed:"; tail -20 "$a.log"; status=1; }
wait $pb || { echo "check-reproducible: the second build failed:"; tail -20 "$b.log"; status=1; }
[ $status -eq 0 ] || exit 1

zip_a=$(tail -1 "$a.out")
zip_b=$(tail -1 "$b.out")
[ "$(basename "$zip_a")" = "$(basename "$zip_b")" ] || {
  echo "check-reproducible: the packages' names differ: $zip_a, $zip_b"
  exit 1
}
for pair in "$a/build/windows/bin/Quorlin.exe $b/build/windows/bin/Quorlin.exe" "$zip_a $zip_b"; do
  set -- $pair
  if cmp -s "$1" "$2"; then
    echo "same bytes: $(basename "$1"), $(stat -c %s "$1") bytes, sha256 $(sha256sum "$1" | cut -d' ' -f1)"
  else
    echo "check-reproducible: $(basename "$1") differs between the two builds:"
    cmp -l "$1" "$2" | head -5
    status=1
  fi
done
exit $status
