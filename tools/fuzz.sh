#!/usr/bin/env bash
# Builds the fuzz targets natively (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; fuzz/CMakeLists.txt) in build/fuzz and runs
# them.
#
#   tools/fuzz.sh [SECONDS]   every target for SECONDS (default 60), all at
#                             once; the inputs that reach new code are kept
#                             in fuzz/corpus/<target>/ (commit the few that
#                             matter), a finding in build/fuzz/findings/
#   tools/fuzz.sh --replay    every target over its kept corpus, once each,
#                             no new inputs (what the test command does)
#   tools/fuzz.sh --build     only the build
#
# It ends with 1 when a target found something (its input and report named).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MURIVO_BUILD:-$root/build}/fuzz
targets=() dictionaries=()
while read -r target dictionary; do
  targets+=("$target")
  dictionaries+=("$dictionary")
done < <(grep '^[a-z]' "$root/fuzz/targets.txt")

if ! command -v clang++ >/dev/null 2>&1; then
  echo "The fuzz targets need clang (Debian's clang package): run tools/install-deps.sh" >&2
  exit 1
fi
# The build's own words (the libraries' configuration says much) only
# when it fails. The picture libraries' sources are the program build's
# downloads.
mkdir -p "$build"
if ! { [ -f "$build/CMakeCache.txt" ] ||
       cmake -S "$root/fuzz" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
             -DMURIVO_DEBIAN_DOWNLOADS="$(dirname "$build")/_deps/download"; } >"$build/build.log" 2>&1 ||
   ! cmake --build "$build" -j "$(nproc)" >>"$build/build.log" 2>&1; then
  tail -30 "$build/build.log" >&2
  echo "The fuzz targets do not build (build/fuzz/build.log)" >&2
  exit 1
fi

mode=${1:-60}
[ "$mode" = --build ] && exit 0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
# No allocation may pass the decode's memory bound (512 MB) by much.
limits=(-malloc_limit_mb=640)

if [ "$mode" = --replay ]; then
  failed=0
  for t in "${targets[@]}"; do
    if ! "$build/${t}_fuzz" -runs=0 "${limits[@]}" "$root/fuzz/corpus/$t" >"$build/$t.replay.log" 2>&1; then
      echo "$t: an input of its corpus fails (build/fuzz/$t.replay.log):" >&2
      grep -E 'Does not hold|ERROR|runtime error|Running' "$build/$t.replay.log" | tail -5 >&2
      failed=1
    fi
  done
  exit $failed
fi

if ! [[ "$mode" =~ ^[0-9]+$ ]]; then
  echo "usage: tools/fuzz.sh [SECONDS | --replay | --build]" >&2
  exit 2
fi
runs=$build/runs
rm -rf "$runs"
for i in "${!targets[@]}"; do
  t=${targets[$i]} dict=${dictionaries[$i]}
  mkdir -p "$runs/$t/corpus" "$build/findings/$t"
  cp "$root/fuzz/corpus/$t"/* "$runs/$t/corpus/"
  options=(-max_total_time="$mode" "${limits[@]}" -print_final_stats=1 -artifact_prefix="$build/findings/$t/")
  [ -n "$dict" ] && options+=(-dict="$root/fuzz/dict/$dict.dict")
  (rc=0; "$build/${t}_fuzz" "${options[@]}" "$runs/$t/corpus" >"$runs/$t.log" 2>&1 || rc=$?; echo $rc >"$runs/$t.rc") &
done
wait

found=0
printf '%-16s %12s %10s %6s %s\n' target executions "per second" kept finding
for t in "${targets[@]}"; do
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$runs/$t.log")
  # Only the inputs that reach code (an edge, counted or not) the kept
  # corpus does not join it, so that it stays small.
  before=$(ls "$root/fuzz/corpus/$t" | wc -l)
  "$build/${t}_fuzz" -merge=1 -use_counters=0 "${limits[@]}" "$root/fuzz/corpus/$t" "$runs/$t/corpus" >"$runs/$t.merge.log" 2>&1 || true
  kept=$(( $(ls "$root/fuzz/corpus/$t" | wc -l) - before ))
  finding=none
  if [ "$(cat "$runs/$t.rc")" != 0 ]; then
    finding=$(ls -t "$build/findings/$t" | head -1)
    finding=${finding:+build/fuzz/findings/$t/$finding}
    found=1
  fi
  printf '%-16s %12s %10s %6s %s\n' "$t" "${executions:-?}" "$(( ${executions:-0} / (mode > 0 ? mode : 1) ))" "$kept" "$finding"
  [ "$finding" != none ] && grep -E 'Does not hold|ERROR|runtime error' "$runs/$t.log" | head -3
done
exit $found
