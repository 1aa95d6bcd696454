# Sourced by the run and test scripts: installs what is missing, builds,
# and starts the Wine session (stopped again when the script exits, unless
# it was running already).
# What it sets for its caller:
#   root      the source tree (the folder above tools/)
#   build     the build folder: $MURIVO_BUILD, else $root/build
#   session   what wine-session.sh start printed, already eval'ed
#   WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, DISPLAY, LOCPATH (where the
#             machine lacks the locales), MURIVO_SESSION_STARTED: exported
#   an EXIT trap that stops the session, where this script started it
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
# A failed start ends the script here, its message shown.
session=$("$root/tools/wine-session.sh" start "$build") || exit
eval "$session"
# A session this script only joined (started by hand, or by another
# script) is its starter's to stop.
if [ "$MURIVO_SESSION_STARTED" = Y ]; then
  trap '"$root/tools/wine-session.sh" stop "$build"' EXIT
fi
