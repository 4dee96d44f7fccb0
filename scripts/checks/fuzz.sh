#!/usr/bin/env bash
# Builds the libFuzzer targets (the preset fuzz, with clang) and runs each
# for a bounded time on a scratch copy of its kept corpus. Any finding fails
# the check: a crash, a broken invariant, a sanitizer report, a leak, a slow
# input or a blown memory limit. Each target's executions are printed;
# FUZZ_SECONDS changes the time per target (default 60). The long runs of a
# release are fuzz/campaign's.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh
source scripts/lib/fuzz.sh

seconds=${FUZZ_SECONDS:-60}
work=fuzz/corpus-work

build fuzz || check_failed "the fuzz targets do not build"
read_fuzz_targets fuzz || check_failed "the build lists no fuzz target"

for target in "${fuzz_targets[@]}"; do
  corpus=$work/$target
  artifacts=$work/findings-$target
  log=$work/$target.log
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$target"/* "$corpus"/
  fuzz_run "$target" "$corpus" "$artifacts" "$log" -max_total_time="$seconds"
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  findings=$(find "$artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || fuzz_found "$log"; then
    echo "fuzz: $target FAILED (exit $status, ${runs:-?} executions); the whole log is $log"
    grep -E -m5 -B1 -A20 'fuzz check failed|ERROR:|runtime error:' "$log"
    for finding in "$artifacts"/*; do
      [ -e "$finding" ] && echo "fuzz: reproduce with $(build_dir fuzz)/fuzz/${target}_fuzzer $finding"
    done
    part_failed "$target: a finding (above)"
  else
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s (${rate:-?}/s), no finding"
  fi
done
finish "${fuzz_targets[*]}: ${seconds} s each, no finding"
