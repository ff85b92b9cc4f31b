#!/usr/bin/env bash
# Installs what building and testing Quorlin needs on Debian 12, only what is missing.
set -euo pipefail

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

pkgs=(cmake g++ make ninja-build mingw-w64 g++-mingw-w64-i686-posix binutils-mingw-w64-i686
      wine wine32:i386 xvfb xdotool x11-utils imagemagick fonts-nanum googletest libgtest-dev
      file xauth python3 python3-markdown zip faketime clang lld llvm clang-tidy clang-format
      locales)
for p in "${pkgs[@]}"; do have "$p" || need+=("$p"); done
[ ${#need[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
