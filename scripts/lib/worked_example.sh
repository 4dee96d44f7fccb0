# One way to run a worked example of tests/data/worked_examples.tsv on a
# program, natively or under an emulator, for the checks and the benchmarks:
#   source scripts/lib/worked_example.sh
#   run_worked_example ROW COMMAND...
# COMMAND is the program with its arguments, after a launcher (an emulator,
# env) where it needs one. ROW counts the table's examples from 1. The C++
# suites read the same table (tests/support/worked_examples.h) and the same
# dialogue (tests/e2e/dialogue_text.h).
# shellcheck shell=bash

worked_examples_table=$(dirname "${BASH_SOURCE[0]}")/../../tests/data/worked_examples.tsv
worked_example_dialogue_text=$(dirname "${BASH_SOURCE[0]}")/../../tests/data/dialogue.txt

# worked_example_field ROW COLUMN: one field of an example (columns from 1:
# the six values, the four angles, the X line and the Y line).
worked_example_field() {
  grep -v '^#' "$worked_examples_table" | sed -n "$1p" | cut -f"$2"
}

# worked_example_input ROW: what a user types for the example, the six
# values one a line and the final Enter.
worked_example_input() {
  worked_example_field "$1" 1-6 | tr '\t' '\n'
  echo
}

# worked_example_dialogue ROW: the bytes the program writes for that input,
# the dialogue of tests/data/dialogue.txt with the example's result lines:
# every line ended by CR LF but the closing prompt, which ends with none.
worked_example_dialogue() {
  X_LINE=$(worked_example_field "$1" 11) Y_LINE=$(worked_example_field "$1" 12) awk '
    /^#/ || /^\[.*\]$/ { next }
    $0 == "<X line>" { $0 = ENVIRON["X_LINE"] }
    $0 == "<Y line>" { $0 = ENVIRON["Y_LINE"] }
    written { printf "%s\r\n", previous }
    { previous = $0; written = 1 }
    END { printf "%s", previous }' "$worked_example_dialogue_text"
}

# run_worked_example ROW COMMAND...: COMMAND on the example through a pipe.
# Status 0 when it writes exactly the example's dialogue, nothing on
# standard error, and exits with 0; otherwise it says what differs, and the
# status is 1.
run_worked_example() {
  local row=$1
  shift
  local scratch status=0 verdict=0
  scratch=$(mktemp -d)
  worked_example_dialogue "$row" >"$scratch/expected"
  worked_example_input "$row" | "$@" >"$scratch/out" 2>"$scratch/err" || status=$?
  if [ "$status" -ne 0 ] || [ -s "$scratch/err" ] || ! cmp -s "$scratch/expected" "$scratch/out"; then
    echo "$* on worked example $row: exit code $status," \
      "$(wc -c <"$scratch/err") bytes on standard error; the dialogue expected, and written:"
    diff <(od -c "$scratch/expected") <(od -c "$scratch/out") | head -n 20
    verdict=1
  fi
  rm -rf "$scratch"
  return "$verdict"
}
