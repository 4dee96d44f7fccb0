# What the checks in scripts/checks/ share: building a preset of
# CMakePresets.json, its whole output kept in a log, and one way to end with
#   check NAME: passed: REASON    or    check NAME: failed: REASON
# Sourced by each check after it has changed to the root of the tree:
#   source scripts/lib/check.sh
# It lives outside scripts/checks/ because scripts/test runs every *.sh there.
# shellcheck shell=bash

check_name=$(basename "$0" .sh)
check_failures=()
check_cleanups=()
check_reported=0
check_last_error=""

# build_dir PRESET: the build directory of a configure preset of
# CMakePresets.json, build-PRESET; the default preset's is build.
build_dir() {
  if [ "$1" = default ]; then
    echo build
  else
    echo "build-$1"
  fi
}

# The log of the last build of PRESET.
build_log() {
  echo "$(build_dir "$1")/check-build.log"
}

# logged LOG COMMAND...: runs COMMAND with its output added to the file LOG.
# A failure is shown by the end of the log and the log's path, since the
# error that matters is usually among the last lines; the status is 1.
logged() {
  local log=$1
  shift
  echo "\$ $*" >>"$log"
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log"
    echo "this failed: $*; the whole log: $log"
    return 1
  fi
}

# build PRESET [TARGET...]
# Configures PRESET's build directory with `cmake --preset PRESET` and builds
# the targets (all of them when none is given) with the build preset of the
# same name and -j$(nproc), every line of both steps going to the directory's
# check-build.log, which starts afresh. Compilers, toolchain and options are
# the preset's.
build() {
  local preset=$1
  shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  local directory log
  directory=$(build_dir "$preset")
  log=$(build_log "$preset")
  mkdir -p "$directory"
  : >"$log"
  echo "--- build $preset ($directory)${targets[*]:+: ${targets[*]:1}}"
  logged "$log" cmake --preset "$preset" &&
    logged "$log" cmake --build --preset "$preset" -j"$(nproc)" "${targets[@]}"
}

# npm_ready: the page's library and the tools of its checks, in the versions
# of package-lock.json, installed by npm ci when node_modules/ is missing or
# older than the lock file (as the build of the preset wasm installs them).
npm_ready() {
  [ node_modules/.package-lock.json -nt package-lock.json ] && return 0
  echo "--- npm ci"
  npm ci --no-audit --no-fund --loglevel=error
}

# gtest_filter_of DIRECTORY CTEST_OPTION...: the cases of intersect_tests
# that ctest chooses in the build DIRECTORY with the options (-L and -LE by
# the labels of tests/labels.cmake), as a --gtest_filter, for a run of the
# binary itself where no ctest runs. Status 1 when it chooses none, which as
# a filter would choose every case.
gtest_filter_of() {
  local directory=$1 filter
  shift
  filter=$(ctest --test-dir "$directory" --show-only=json-v1 "$@" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
ours = lambda test: any(arg.endswith("/intersect_tests") for arg in test.get("command", []))
print(":".join(test["name"] for test in tests if ours(test)))')
  [ -n "$filter" ] && echo "$filter"
}

# Two ways to fail, named apart:
#   part_failed PART      one part failed: said at once, and the check goes on
#                         with its other parts, to fail at its finish;
#   check_failed REASON   the check cannot go on: its last line, and it ends.
part_failed() {
  check_failures+=("$1")
  echo "FAIL: $1"
}

# check_passed REASON / check_failed REASON: the check's last line, and its
# exit status.
check_passed() {
  check_reported=1
  echo "check $check_name: passed: $*"
  exit 0
}
check_failed() {
  check_reported=1
  echo "check $check_name: failed: $*"
  exit 1
}

# finish REASON: passed with REASON when no part failed, failed otherwise.
finish() {
  if [ ${#check_failures[@]} -eq 0 ]; then
    check_passed "$@"
  fi
  local list
  list=$(printf '; %s' "${check_failures[@]}")
  check_failed "${#check_failures[@]} part(s) failed: ${list:2}"
}

# at_exit FUNCTION: runs FUNCTION when the check ends, however it ends.
at_exit() {
  check_cleanups+=("$1")
}

# A check under set -e can stop at any failing command; it then still ends
# with a "failed" line that names the command, not with silence.
check_on_exit() {
  local status=$?
  local cleanup
  for cleanup in "${check_cleanups[@]}"; do
    "$cleanup" || true
  done
  if [ "$check_reported" -eq 0 ] && [ "$status" -ne 0 ]; then
    local where=""
    # Without set -e the last failing command need not be what stopped it.
    [[ $- == *e* ]] && where=${check_last_error:+ at $check_last_error}
    echo "check $check_name: failed: stopped with exit status $status$where"
  fi
  return "$status"
}

# Where the last failing command was, for the line above; errtrace makes the
# trap see the commands inside functions as well.
set -o errtrace
trap 'check_last_error="${BASH_SOURCE[0]}:$LINENO: $BASH_COMMAND"' ERR
trap check_on_exit EXIT
