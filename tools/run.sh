#!/usr/bin/env bash
# Installs what is missing, builds, and runs Murivo.exe from ./build under
# Wine with the given arguments (-w: the window-less run). Without a display
# a private X server is started for the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
eval "$("$root/tools/wine-session.sh" start "$build")"
trap '"$root/tools/wine-session.sh" stop "$build"' EXIT
set +e
LC_ALL=ru_RU.UTF-8 wine "$build/Murivo.exe" "$@"
code=$?
echo "Murivo.exe exited with code $code"
exit $code
