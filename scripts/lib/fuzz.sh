# What the short fuzz runs of the check (scripts/checks/fuzz.sh), the
# release campaign (fuzz/campaign) and the coverage of the kept corpus
# (fuzz/coverage) share: the targets with the longest input each is given,
# as the build lists them, and how a target is run and its finding told
# apart.
# Sourced from the root of the tree, after scripts/lib/check.sh where a
# check sources it.
# shellcheck shell=bash

# read_fuzz_targets PRESET: the targets that the build of PRESET makes, in
# fuzz_targets, and the longest input each is given, in fuzz_max_len, from
# the list that fuzz/CMakeLists.txt writes into the build directory (the
# targets are defined there, once). Status 1 when the build has no list.
read_fuzz_targets() {
  local list name max_len
  list=$(build_dir "$1")/fuzz/targets.txt
  fuzz_targets=()
  declare -gA fuzz_max_len=()
  [ -s "$list" ] || return 1
  while read -r name max_len; do
    fuzz_targets+=("$name")
    fuzz_max_len[$name]=$max_len
  done <"$list"
}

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
