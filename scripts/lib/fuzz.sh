# What the short fuzz runs of the check (scripts/checks/fuzz.sh) and the
# release campaign (fuzz/campaign) share: the targets, the longest input
# each is given, and how a target is run and its finding told apart.
# Sourced from the root of the tree, after scripts/lib/check.sh where a
# check sources it.
# shellcheck shell=bash

# The targets of the preset fuzz, each built as build-fuzz/fuzz/NAME_fuzzer
# and seeded from fuzz/corpus/NAME/.
# shellcheck disable=SC2034 # used by the scripts that source this file
fuzz_targets=(number_entry format_fixed parse_real soft_arithmetic)

# The longest input of each target:
#   number_entry    eight full blocks of the device and a few dozen lines;
#                   what the stream keeps between two reads fits in its
#                   128-byte block and a 64-byte token, so longer inputs
#                   only say the same again, more slowly
#   format_fixed    a double, a width and a number of decimals
#   parse_real      a text of more than 4932 digits, whose mantissa overflows
#   soft_arithmetic an operation and its operands
declare -A fuzz_max_len=([number_entry]=1024 [format_fixed]=16 [parse_real]=6000
  [soft_arithmetic]=64)

# fuzz_run TARGET CORPUS ARTIFACTS LOG [libFuzzer options...]: runs TARGET
# on CORPUS, where it adds what it finds, with its findings in ARTIFACTS/ and
# all it prints in LOG. -error_exitcode and -timeout_exitcode keep every kind
# of finding apart from a clean end.
fuzz_run() {
  local target=$1 corpus=$2 artifacts=$3 log=$4
  shift 4
  "$(build_dir fuzz)/fuzz/${target}_fuzzer" "$corpus" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${fuzz_max_len[$target]}" -print_final_stats=1 -error_exitcode=77 \
    -timeout_exitcode=78 -artifact_prefix="$artifacts/" "$@" >"$log" 2>&1
}

# fuzz_found LOG: whether LOG shows a finding that the exit status may not:
# a sanitizer's report or a broken check of the target.
fuzz_found() {
  grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|fuzz check failed' "$1"
}
