#!/usr/bin/env bash
# The whole program against the floor of process start-up. One run: the full
# dialogue of a worked example, typed through a pipe and written to a pipe,
# alternating with a statically linked C program that only exits, ROUNDS
# times each; then the ratios of their median wall times and of their median
# peak resident memory. Nothing is judged: the figures are printed.
#
# usage: bench/process/compare.sh PROGRAM FLOOR RUNNER [ROUNDS]
set -euo pipefail

program=$1
floor=$2
runner=$3
rounds=${4:-1000}

input=$(mktemp)
trap 'rm -f "$input"' EXIT
printf '5231.25\n4187.5\n5100.75\n4290.25\n95.5\n120.25\n\n' >"$input"

# Figures of a dialogue that does not run to its end would mean nothing.
output=$("$program" <"$input")
case $output in
  *"X = 5220.745m"*"Y = 4282.420m"*"*Press Enter to exit*") ;;
  *)
    echo "the dialogue did not run to its end: $output" >&2
    exit 1
    ;;
esac

linking=statically
readelf -lW "$program" | grep -q 'INTERP' && linking=dynamically
echo "Whole process: $program ($linking linked) against the floor $floor"
"$runner" "$rounds" "$input" floor="$floor" intersect="$program"
