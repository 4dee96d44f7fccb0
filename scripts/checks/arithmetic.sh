#!/usr/bin/env bash
# The software arithmetic against the x87, and the whole program on it:
#   - soft_float_differential: the basic operations, conversions and
#     comparisons, 2 000 000 operands per kind drawn from a fresh seed,
#     bit for bit and flag for flag against this processor's x87;
#   - transcendental_differential: fpatan, fsin and fcos bit for bit and
#     flag for flag MPFR's correctly rounded results, on about 5 000 000
#     operands; fpatan within one ulp of the x87, every special operand and
#     every trapping flag the x87's; the x87's own error in fsin and fcos is
#     reported;
#   - the unit and end-to-end suite on a program built with the software
#     arithmetic (the preset soft);
#   - the differential run against the exact model, on that program;
#   - integer_paths_differential on both arithmetics: the number conversions'
#     integer paths against their general path, 2 000 000 inputs of each
#     conversion, bit for bit and byte for byte.
# The differential programs are those of the default preset (build/).
# Replay a difference with the seed printed: build/tests/arithmetic/soft_float_differential SEED
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

seed=${ARITHMETIC_SEED:-$RANDOM$RANDOM}
build default soft_float_differential transcendental_differential integer_paths_differential ||
  check_failed "the differential programs do not build"
build/tests/arithmetic/soft_float_differential "$seed" || part_failed "soft_float_differential, seed $seed"
build/tests/arithmetic/transcendental_differential "$seed" ||
  part_failed "transcendental_differential, seed $seed"

build soft || check_failed "the program with the software arithmetic does not build"
ctest --preset soft -j"$(nproc)" || part_failed "the suite on the software arithmetic (above)"

bash scripts/checks/differential.sh --preset diff-soft --cases 30000 ||
  part_failed "the exact model on the software arithmetic"

for preset in default soft; do
  directory=$(build_dir "$preset")
  "$directory/tests/integer_paths_differential" "$seed" 2000000 ||
    part_failed "the integer paths in $directory, seed $seed"
done

finish "the software arithmetic is the x87's (seed $seed), the program on it passes its suite, and the integer paths are the general ones on both"
