#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine (with a
# private X server when there is no display). Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
eval "$("$root/tools/wine-session.sh" start "$build")"
trap '"$root/tools/wine-session.sh" stop "$build"' EXIT
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
