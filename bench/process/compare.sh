#!/usr/bin/env bash
# Whole programs against the floor of process start-up. One run: the full
# dialogue of a worked example, typed through a pipe and written to a pipe,
# by each program in turn, alternating with a statically linked C program
# that only exits, ROUNDS times each; then the ratios of each program's
# median wall time and median peak resident memory to the floor's. Several
# programs (the builds of each arithmetic) are measured in the same rounds,
# so that the load of a shared machine falls on all of them alike. Nothing
# is judged: the figures are printed.
#
# usage: bench/process/compare.sh RUNNER FLOOR ROUNDS NAME=PROGRAM...
set -euo pipefail

runner=$1
floor=$2
rounds=$3
shift 3

# shellcheck source=scripts/lib/worked_example.sh
source "$(dirname "$0")/../../scripts/lib/worked_example.sh"

input=$(mktemp)
copies=$(mktemp -d)
trap 'rm -f "$input"; rm -rf "$copies"' EXIT
# The second worked example, the six values one a line and the final Enter.
example=2
worked_example_input "$example" >"$input"

# Figures of a dialogue that is not the program's whole and right one would
# mean nothing.
for named in "$@"; do
  run_worked_example "$example" "${named#*=}" >&2 || exit 1
done

# Every file, the floor's too, is run from a copy made here the same way,
# written back and dropped from the page cache, so that all come back alike,
# through the kernel's readahead, in the runner's warm-up rounds. Files as
# the linker wrote them map at different costs: the same bytes measured up
# to 5 % apart in wall time, on an AMD EPYC with Linux 6.18.
cp "$floor" "$copies/floor"
runs=()
for named in "$@"; do
  name=${named%%=*}
  program=${named#*=}
  linking=statically
  readelf -lW "$program" | grep -q 'INTERP' && linking=dynamically
  echo "Whole process: $name, $program ($linking linked), against the floor $floor"
  cp "$program" "$copies/$name"
  runs+=("$name=$copies/$name")
done
sync "$copies"/*
for file in "$copies"/*; do dd if="$file" iflag=nocache count=0 status=none; done

"$runner" "$rounds" "$input" floor="$copies/floor" "${runs[@]}"
