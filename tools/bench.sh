#!/usr/bin/env bash
# Installs what is missing, builds Murivo and the benchmark programs, and
# runs every benchmark under Wine (a private X server when there is no
# display). Extra arguments go to bench/run.py (--runs N, --only NAME...).
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
command -v python3 >/dev/null 2>&1 || { echo "bench: python3 is needed (apt-get install python3)" >&2; exit 1; }
cmake --build "$build" -j "$(nproc)" --target benchmarks
python3 "$root/bench/run.py" "$build" "$@"
