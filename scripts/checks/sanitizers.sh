#!/usr/bin/env bash
# The whole test suite, unit and end-to-end, with the library, the tests and
# the program binary built under AddressSanitizer and
# UndefinedBehaviorSanitizer, and with the assertions of the preconditions
# that the headers state: the presets asan. The first report ends the
# process that made it; every report is also written to a file of its own,
# build-asan/sanitizer-report.PID, so that one from a run whose output a test
# does not look at fails the check all the same.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh

# The presets asan set ASAN_OPTIONS and UBSAN_OPTIONS for the build and the
# tests alike: the program keeps SIGFPE to itself, since its x87 traps are
# faults with a report of their own, which a sanitizer's handler would take
# over; the options reach the program binary, which the end-to-end tests
# start, through the environment; exitcode 86 tells a sanitizer's end from
# the program's 1.
reports="$(build_dir asan)/sanitizer-report"
rm -f "$reports".*

# The build discovers the tests by running the instrumented test binary.
if ! build asan; then
  cat "$reports".* 2>/dev/null
  check_failed "the instrumented build failed"
fi
ctest --preset asan || part_failed "tests under the sanitizers (above)"

if compgen -G "$reports.*" >/dev/null; then
  echo "sanitizers: reports:"
  cat "$reports".*
  part_failed "sanitizer reports (above)"
fi
finish "no report in the whole suite"
