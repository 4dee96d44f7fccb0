#!/usr/bin/env bash
# The program on 32-bit x86 Linux, cross-built with Debian's i686 compiler
# (cmake/toolchains/i686-linux-gnu.cmake) and linked statically, with either
# arithmetic: the x87 unit (build-i686) and the software one
# (build-i686-soft). A 32-bit compiler has no unsigned __int128, so there the
# software arithmetic computes with WideInteger (src/platform/wide_integer.h).
#   - Both programs must be 32-bit x86 ELF programs.
#   - The software arithmetic as a 32-bit compiler sees it (without
#     __SIZEOF_INT128__), compiled for this processor, against its x87, bit
#     for bit: soft_float_differential, 1 000 000 operands per kind, in the
#     host build build-i686-host.
#   - The arithmetic tests of the 32-bit software build.
#   - A worked example on each program, and the end-to-end suites of the host
#     test binary against each, started through INTERSECT_LAUNCHER.
# The unit tests of the console code are not built for i686: one of them
# computes with unsigned __int128.
#
# A kernel without 32-bit support answers "Exec format error"; the programs
# then run under qemu-i386 (qemu-user). qemu computes the x87's instructions
# but delivers none of its traps: with invalid operation, division by zero
# and overflow unmasked, the x87 program goes on with NaNs and infinities and
# prints "X =     Nanm" where it should report the fault. Under qemu the
# trap cases of the x87 program are therefore left out (the x86-64 suite
# checks the same code on a real x87); the software arithmetic raises its
# traps itself and runs every case.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

toolchain=cmake/toolchains/i686-linux-gnu.cmake
for arithmetic in x87 soft; do
  directory=build-i686
  [ "$arithmetic" = soft ] && directory+=-soft
  configure=("-DCMAKE_TOOLCHAIN_FILE=$toolchain")
  [ -e "$directory/CMakeCache.txt" ] && configure=()  # a toolchain is chosen once
  targets=(intersect)
  [ "$arithmetic" = soft ] && targets+=(arithmetic_tests)
  if ! build "$directory" "${configure[@]}" -DINTERSECT_ARITHMETIC="$arithmetic" \
         -DINTERSECT_TESTS=ON -- "${targets[@]}"; then
    # The likeliest cause, named: the compiler's 128-bit type used directly.
    grep -q '__int128' "$(build_log "$directory")" &&
      failed "the i686 program with the $arithmetic arithmetic does not build: a 32-bit" \
        "compiler has no unsigned __int128 (above); Wide of src/platform/wide_integer.h serves both"
    failed "the i686 program with the $arithmetic arithmetic does not build"
  fi
  header=$(readelf -h "$directory/intersect")
  if ! grep -qE 'Class: +ELF32' <<<"$header" || ! grep -qE 'Machine: +Intel 80386' <<<"$header"; then
    failed "$directory/intersect is no 32-bit x86 program"
  fi
done

# The host build: the differential and the end-to-end test binary.
host=build-i686-host
build "$host" -DINTERSECT_TESTS=ON -DCMAKE_CXX_FLAGS=-U__SIZEOF_INT128__ \
  -- soft_float_differential intersect_tests || failed "the host build does not build"
seed=${ARITHMETIC_SEED:-$RANDOM$RANDOM}
echo "--- the software arithmetic without unsigned __int128 against the x87"
"$host/tests/arithmetic/soft_float_differential" "$seed" 1000000 ||
  fail "soft_float_differential without unsigned __int128, seed $seed"

# 126 is the shell's answer to an exec that failed.
launcher=()
status=0
build-i686/intersect </dev/null >/dev/null 2>&1 || status=$?
if [ "$status" -eq 126 ]; then
  launcher=(qemu-i386)
  echo "--- this kernel runs no 32-bit program: they run under qemu-i386"
fi

"${launcher[@]}" build-i686-soft/tests/arithmetic/arithmetic_tests --gtest_brief=1 ||
  fail "the arithmetic tests of the 32-bit software build (above)"

example=$(grep -v '^#' tests/data/worked_examples.tsv | sed -n 1p)
for directory in build-i686 build-i686-soft; do
  printed=$(cut -f1-6 <<<"$example" | tr '\t' '\n' | "${launcher[@]}" "$directory/intersect" |
    tr -d '\r' | grep '=' || true)
  echo "$directory/intersect on the first worked example: $(tr '\n' ' ' <<<"$printed")"
  [ "$printed" = "$(cut -f11-12 <<<"$example" | tr '\t' '\n')" ] ||
    fail "$directory/intersect on the worked example"

  filter='Program*:*/Program*'
  [ "$directory" = build-i686 ] && [ ${#launcher[@]} -gt 0 ] && filter+=':-ProgramTrap*:*/ProgramTrap*'
  echo "--- end-to-end suites against $directory/intersect ($filter)"
  INTERSECT_LAUNCHER="${launcher[*]}" INTERSECT_BINARY="$PWD/$directory/intersect" \
    timeout 600 "$host/tests/intersect_tests" --gtest_filter="$filter" --gtest_brief=1 ||
    fail "the end-to-end suites against $directory/intersect (above)"
done
where="natively"
[ ${#launcher[@]} -gt 0 ] && where="under qemu-i386, the x87 one without its trap cases"
finish "both 32-bit x86 programs build and pass their suites ($where; seed $seed)"
