# Sourced by the run and test scripts: installs what is missing, builds,
# and starts the Wine session (stopped again when the script exits).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
"$root/tools/install-deps.sh"
"$root/tools/build.sh"
eval "$("$root/tools/wine-session.sh" start "$build")"
trap '"$root/tools/wine-session.sh" stop "$build"' EXIT
