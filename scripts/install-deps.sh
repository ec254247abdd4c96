#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on a fresh Debian machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail

need=(g++ cmake ninja-build clang googletest libgtest-dev libbenchmark-dev
      g++-mingw-w64-i686-posix wine wine32:i386 xvfb xdotool x11-utils
      fonts-ipafont-gothic fonts-wine imagemagick clang-format libclang-rt-14-dev
      locales)

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

dpkg --print-foreign-architectures | grep -qx i386 || $SUDO dpkg --add-architecture i386

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
