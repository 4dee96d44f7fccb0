#!/usr/bin/env bash
# Builds the libFuzzer targets (the preset fuzz, with clang) and runs each
# for a bounded time on a scratch copy of its seed corpus. Any finding fails
# the check: a crash, a broken invariant, a sanitizer report, a leak, a slow
# input or a blown memory limit. Each target's executions are printed;
# FUZZ_SECONDS changes the time per target (default 60).
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh

seconds=${FUZZ_SECONDS:-60}
directory=$(build_dir fuzz)
work=fuzz/corpus-work
targets=(number_entry format_fixed parse_real)

build fuzz "${targets[@]/%/_fuzzer}" || failed "the fuzz targets do not build"

# Long enough for a text of more than 4932 digits, whose mantissa overflows.
declare -A max_len=([number_entry]=4096 [format_fixed]=16 [parse_real]=6000)

for target in "${targets[@]}"; do
  corpus=$work/$target
  artifacts=$work/findings-$target/
  log=$work/$target.log
  rm -rf "$corpus" "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  cp fuzz/corpus/"$target"/* "$corpus"/
  # -error_exitcode and -timeout_exitcode keep every kind of finding apart
  # from a clean end; the program's policy keeps SIGFPE for itself.
  "$directory/fuzz/${target}_fuzzer" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="${max_len[$target]}" -print_final_stats=1 \
    -error_exitcode=77 -timeout_exitcode=78 -artifact_prefix="$artifacts" >"$log" 2>&1
  status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  findings=$(find "$artifacts" -type f | wc -l)
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] ||
    grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|fuzz check failed' "$log"; then
    echo "fuzz: $target FAILED (exit $status, ${runs:-?} executions); the whole log is $log"
    grep -E -m5 -B1 -A20 'fuzz check failed|ERROR:|runtime error:' "$log"
    for finding in "$artifacts"*; do
      [ -e "$finding" ] && echo "fuzz: reproduce with $directory/fuzz/${target}_fuzzer $finding"
    done
    fail "$target: a finding (above)"
  else
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s (${rate:-?}/s), no finding"
  fi
done
finish "${targets[*]}: ${seconds} s each, no finding"
