#!/usr/bin/env bash
# The release package: builds Quorlin.exe (the windows preset) and makes
# build/package/Quorlin-<version>-win32.zip, holding in one folder Quorlin.exe, the Korean user
# guide with its pictures, and SHA256SUMS of those files. The build's output goes to standard
# error; the last line on standard output is the package's path.
#
# The same commit gives the same bytes: the version comes from CMakeLists.txt, the entries' times
# from SOURCE_DATE_EPOCH (by default the commit's time), and their order and modes are fixed.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
    echo "package.sh: not a git checkout; set SOURCE_DATE_EPOCH to the commit's time" >&2
    exit 1
  }
fi
export SOURCE_DATE_EPOCH

bash scripts/install-deps.sh >&2
cmake --preset windows >&2
cmake --build --preset windows --target Quorlin -j "$jobs" >&2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || { echo "package.sh: no project version in the build's cache" >&2; exit 1; }
name=Quorlin-$version
out=build/package
stage=$out/stage/$name
rm -rf "$out/stage" "$out/$name-win32.zip"
mkdir -p "$stage"

# The guide keeps its pictures beside it, as in docs/.
files=(Quorlin.exe guide-ko.md quorlin.png quorlin-found.png quorlin-menu.png)
cp build/windows/bin/Quorlin.exe docs/guide-ko.md docs/quorlin.png docs/quorlin-found.png docs/quorlin-menu.png \
  "$stage/"
(cd "$stage" && sha256sum "${files[@]}" >SHA256SUMS)
files+=(SHA256SUMS)

chmod 0644 "$stage"/*
chmod 0755 "$stage/Quorlin.exe"
touch -d "@$SOURCE_DATE_EPOCH" "$stage"/*
# zip stores local times: in UTC they are the commit's. -X leaves out the builder's uid and gid,
# -D the folder entry; the entries go in the order given.
(cd "$out/stage" && TZ=UTC zip -X -D -q -9 "../$name-win32.zip" "${files[@]/#/$name/}")
rm -rf "$out/stage"

zip=$root/$out/$name-win32.zip
echo "$(stat -c %s "$zip") bytes, sha256 $(sha256sum "$zip" | cut -d' ' -f1)" >&2
echo "$zip"
