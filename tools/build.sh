#!/usr/bin/env bash
# Configures (once) and builds Murivo and its tests in ./build, and the
# fuzz targets natively in ./build/fuzz (tools/fuzz.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"
fi
# A test file with GoogleTest takes about 400 MB to compile: on a machine
# with many cores and little free memory, one job a core would run it out.
jobs=$(nproc)
mem_jobs=$(awk '/^MemAvailable:/ { n = int($2 / 409600); print (n < 1 ? 1 : n) }' /proc/meminfo)
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
cmake --build "$build" -j "$jobs"
"$root/tools/fuzz.sh" --build
