#!/usr/bin/env bash
# Installs what is missing, builds, and runs Murivo.exe from ./build under
# Wine with the given arguments (-w: the window-less run). Without a display
# a private X server is started for the run.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
set +e
LC_ALL=ru_RU.UTF-8 wine "$build/Murivo.exe" "$@"
code=$?
echo "Murivo.exe exited with code $code"
exit $code
