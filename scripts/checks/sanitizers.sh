#!/usr/bin/env bash
# The whole test suite, unit and end-to-end, with the library, the tests and
# the program binary built under AddressSanitizer and
# UndefinedBehaviorSanitizer. The first report ends the process that made it;
# every report is also written to a file of its own, so that one from a run
# whose output a test does not look at fails the check all the same.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh

build="build-asan"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g"

reports=$PWD/$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# The program keeps SIGFPE to itself: its x87 traps are faults with a report
# of their own, which a sanitizer's handler would take over. The options
# reach the program binary, which the end-to-end tests start, through the
# environment. exitcode 86 tells a sanitizer's end from the program's 1.
common="handle_sigfpe=0:exitcode=86:log_path=$reports/report:print_stacktrace=1"
export ASAN_OPTIONS="$common:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="$common:halt_on_error=1"

# The build discovers the tests by running the instrumented test binary.
if ! build "$build" -DINTERSECT_TESTS=ON -DINTERSECT_FUZZERS=OFF -DINTERSECT_BENCHMARKS=OFF \
       -DINTERSECT_STATIC=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
       -DCMAKE_CXX_FLAGS="$flags"; then
  cat "$reports"/report.* 2>/dev/null
  failed "the instrumented build failed"
fi
ctest --test-dir "$build" --output-on-failure -j2 || fail "tests under the sanitizers (above)"

if compgen -G "$reports/report.*" >/dev/null; then
  echo "sanitizers: reports:"
  cat "$reports"/report.*
  fail "sanitizer reports (above)"
fi
finish "no report in the whole suite"
