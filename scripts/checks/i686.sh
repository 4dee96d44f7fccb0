#!/usr/bin/env bash
# The program on 32-bit x86 Linux, with either arithmetic (the cross builds
# of the presets i686 and i686-soft): both programs are 32-bit x86 ones and
# run a worked example; the software arithmetic, built as a 32-bit compiler
# sees it (without unsigned __int128, the preset i686-host), agrees with
# this processor's x87, and so do the conversions' integer paths with their
# general path; and each build passes its unit and end-to-end suites (the
# software one its arithmetic suite too), natively where this kernel runs
# 32-bit programs, else under qemu-i386, the x87 build then without the
# cases of the label fp-trap. What runs where, and why: the README,
# "Platforms" and "The emulated 32-bit x86 system".
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh
source scripts/lib/packaging.sh
source scripts/lib/worked_example.sh

for preset in i686 i686-soft; do
  directory=$(build_dir "$preset")
  targets=(intersect intersect_tests)
  [ "$preset" = i686-soft ] && targets+=(arithmetic_tests)
  if ! build "$preset" "${targets[@]}"; then
    # The likeliest cause, named: the compiler's 128-bit type used directly.
    grep -q '__int128' "$(build_log "$preset")" &&
      check_failed "the $preset build does not build: a 32-bit compiler has no unsigned" \
        "__int128 (above); Wide of src/arithmetic/wide_integer.h serves both"
    check_failed "the $preset build does not build"
  fi
  elf_program_is "$directory/intersect" ELF32 "Intel 80386" ||
    check_failed "$directory/intersect is no 32-bit x86 program"
done

build i686-host soft_float_differential integer_paths_differential ||
  check_failed "the host build does not build"
seed=${ARITHMETIC_SEED:-$RANDOM$RANDOM}
echo "--- the software arithmetic without unsigned __int128 against the x87"
"$(build_dir i686-host)/tests/arithmetic/soft_float_differential" "$seed" 1000000 ||
  part_failed "soft_float_differential without unsigned __int128, seed $seed"
"$(build_dir i686-host)/tests/integer_paths_differential" "$seed" 500000 ||
  part_failed "integer_paths_differential without unsigned __int128, seed $seed"

# 126 is the shell's answer to an exec that failed.
launcher=()
status=0
"$(build_dir i686)/intersect" </dev/null >/dev/null 2>&1 || status=$?
if [ "$status" -eq 126 ]; then
  launcher=(qemu-i386)
  echo "--- this kernel runs no 32-bit program: they run under qemu-i386"
fi

"${launcher[@]}" "$(build_dir i686-soft)/tests/arithmetic/arithmetic_tests" --gtest_brief=1 ||
  part_failed "the arithmetic tests of the 32-bit software build (above)"

for preset in i686 i686-soft; do
  directory=$(build_dir "$preset")
  run_worked_example 1 "${launcher[@]}" "$directory/intersect" ||
    part_failed "$directory/intersect on the worked example (above)"

  # Under qemu, the x87 build without the cases that take a trap of the
  # unit (the label fp-trap, tests/labels.cmake).
  filter='*'
  if [ "$preset" = i686 ] && [ ${#launcher[@]} -gt 0 ]; then
    filter=$(gtest_filter_of "$directory" -LE '^fp-trap$') ||
      check_failed "no case of $directory is without the label fp-trap"
  fi
  echo "--- the unit and end-to-end tests of $directory"
  INTERSECT_LAUNCHER="${launcher[*]}" timeout 600 "${launcher[@]}" "$directory/tests/intersect_tests" \
    --gtest_filter="$filter" --gtest_brief=1 || part_failed "the tests of $directory (above)"
done
where="natively"
[ ${#launcher[@]} -gt 0 ] && where="under qemu-i386, the x87 one without its trap cases"
finish "both 32-bit x86 programs build and pass their suites ($where; seed $seed)"
