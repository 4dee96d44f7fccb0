#!/usr/bin/env bash
# The program on 64-bit ARM: cross-built with Debian's aarch64 compiler
# (cmake/toolchains/aarch64-linux-gnu.cmake), with the software arithmetic,
# statically linked, and its unit, arithmetic and end-to-end suites run under
# qemu-user: the test binaries through CMake's emulator setting, the program
# they start through INTERSECT_LAUNCHER (no binfmt handler is registered
# here, so an aarch64 program cannot start by itself). The pseudo-terminal
# cases run too: qemu-user passes the terminal through.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

directory=build-arm64
configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake)
[ -e "$directory/CMakeCache.txt" ] && configure=()  # a toolchain is chosen once
build "$directory" "${configure[@]}" -DINTERSECT_TESTS=ON ||
  failed "the aarch64 cross build does not build"
file "$directory/intersect" | grep -q "ARM aarch64" || failed "$directory/intersect is no aarch64 program"

emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
example=$(grep -v '^#' tests/data/worked_examples.tsv | sed -n 1p)
printed=$(cut -f1-6 <<<"$example" | tr '\t' '\n' | "${emulator[@]}" "$directory/intersect" | tr -d '\r')
grep -qx "$(cut -f11 <<<"$example")" <<<"$printed" || fail "the worked example under qemu: $printed"

INTERSECT_LAUNCHER="${emulator[*]}" ctest --test-dir "$directory" --output-on-failure -j"$(nproc)" ||
  fail "the suites under qemu-aarch64 (above)"
finish "the aarch64 program and its suites pass under qemu-aarch64"
