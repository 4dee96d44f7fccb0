#!/usr/bin/env bash
# The program on 64-bit ARM: cross-built with Debian's aarch64 compiler
# (the preset arm64, cmake/toolchains/aarch64-linux-gnu.cmake), with the
# software arithmetic, statically linked, and its unit, arithmetic and
# end-to-end suites run under qemu-user (the test preset arm64): the test
# binaries through CMake's emulator setting, the program they start through
# INTERSECT_LAUNCHER (no binfmt handler is registered here, so an aarch64
# program cannot start by itself). The pseudo-terminal cases run too:
# qemu-user passes the terminal through.
# From the same build, `cpack -G DEB` makes the arm64 package: lintian finds
# no error and no warning in it (its notes are listed), its Architecture is
# arm64, and the stripped aarch64 program in it runs the worked example.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh
source scripts/lib/packaging.sh
source scripts/lib/worked_example.sh

directory=$(build_dir arm64)
build arm64 || check_failed "the aarch64 cross build does not build"
elf_program_is "$directory/intersect" ELF64 AArch64 || check_failed "$directory/intersect is no aarch64 program"

emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
run_worked_example 1 "${emulator[@]}" "$directory/intersect" ||
  part_failed "$directory/intersect on the worked example under qemu (above)"

ctest --preset arm64 -j"$(nproc)" || part_failed "the suites under qemu-aarch64 (above)"

echo "--- cpack -G DEB"
scratch=$(mktemp -d)
# shellcheck disable=SC2317  # called by the library when the check ends
remove_scratch() { rm -rf "$scratch"; }
at_exit remove_scratch
package=$(debian_package "$directory") || check_failed "cpack -G DEB failed in $directory"
[ "$(dpkg-deb -f "$package" Architecture)" = arm64 ] || part_failed "the package is not for arm64"
lintian_passes "$package" EW || part_failed "lintian reports errors or warnings, or cannot run (above)"

dpkg-deb -x "$package" "$scratch/extracted"
packaged="$scratch/extracted/usr/bin/intersect"
elf_program_is "$packaged" ELF64 AArch64 || part_failed "the packaged program is no aarch64 program"
elf_stripped "$packaged" || part_failed "the packaged program is not stripped"
run_worked_example 1 "${emulator[@]}" "$packaged" ||
  part_failed "the packaged program on the worked example under qemu (above)"
finish "the aarch64 program and its suites pass under qemu-aarch64; its arm64 package is lint-free"
