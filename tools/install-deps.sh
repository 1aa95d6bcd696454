#!/usr/bin/env bash
# Installs what building and running Murivo needs on Debian 12, only what is
# missing. Safe to run again.
set -euo pipefail

packages=(g++-mingw-w64-i686 mingw-w64-tools wine wine32:i386 wine64 xvfb x11-xkb-utils xdotool nasm cmake
          googletest libjpeg-turbo-progs imagemagick)
# The PE-properties test and the release's zip.
packages+=(python3)
# Debian's patches over the picture libraries' upstream sources.
packages+=(patch)
# The fuzz targets: clang with libFuzzer and the sanitizers' run-time.
packages+=(clang libclang-rt-14-dev)
# The setup program (makensis, with its Russian pages), and the demo's
# Marlett font for the caption buttons.
packages+=(nsis fonts-wine)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ -n "$sudo" ] && ! command -v sudo >/dev/null 2>&1; then
  arch=""
  dpkg --print-foreign-architectures | grep -qx i386 || arch="dpkg --add-architecture i386 && "
  echo "Missing packages: ${missing[*]}" >&2
  echo "Without root rights or sudo they cannot be installed from here; as root, run:" >&2
  echo "  ${arch}apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
