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
# The second worked example, the six values one a line and the final Enter.
examples=$(dirname "$0")/../../tests/data/worked_examples.tsv
example=$(grep -v '^#' "$examples" | sed -n 2p)
cut -f1-6 <<<"$example" | tr '\t' '\n' >"$input"
echo >>"$input"
x_line=$(cut -f11 <<<"$example")
y_line=$(cut -f12 <<<"$example")

# Figures of a dialogue that does not run to its end would mean nothing.
output=$("$program" <"$input")
case $output in
  *"$x_line"*"$y_line"*"*Press Enter to exit*") ;;
  *)
    echo "the dialogue did not run to its end: $output" >&2
    exit 1
    ;;
esac

# Both files are written back and dropped from the page cache first, so that
# they come back the same way, through the kernel's readahead, in the runner's
# warm-up rounds: a program the linker has just written sits in the cache in
# other blocks, and mapping it cost measurably more (1.10 against 1.07 times
# the floor's wall time, on an AMD EPYC with Linux 6.18).
sync "$program" "$floor"
for file in "$program" "$floor"; do dd if="$file" iflag=nocache count=0 status=none; done

linking=statically
readelf -lW "$program" | grep -q 'INTERP' && linking=dynamically
echo "Whole process: $program ($linking linked) against the floor $floor"
"$runner" "$rounds" "$input" floor="$floor" intersect="$program"
