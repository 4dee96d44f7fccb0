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
for named in "$@"; do
  program=${named#*=}
  output=$("$program" <"$input")
  case $output in
    *"$x_line"*"$y_line"*"*Press Enter to exit*") ;;
    *)
      echo "the dialogue of $program did not run to its end: $output" >&2
      exit 1
      ;;
  esac
done

# The files are written back and dropped from the page cache first, so that
# they come back the same way, through the kernel's readahead, in the runner's
# warm-up rounds: a program the linker has just written sits in the cache in
# other blocks, and mapping it cost measurably more (1.10 against 1.07 times
# the floor's wall time, on an AMD EPYC with Linux 6.18).
programs=("$floor")
for named in "$@"; do programs+=("${named#*=}"); done
sync "${programs[@]}"
for file in "${programs[@]}"; do dd if="$file" iflag=nocache count=0 status=none; done

for named in "$@"; do
  linking=statically
  readelf -lW "${named#*=}" | grep -q 'INTERP' && linking=dynamically
  echo "Whole process: ${named#*=} ($linking linked) against the floor $floor"
done
"$runner" "$rounds" "$input" floor="$floor" "$@"
