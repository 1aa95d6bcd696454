#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test under Wine (with a
# private X server when there is no display). Extra arguments go to ctest.
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
