# What the checks ask of the files a build makes for a user: a program of
# the processor it is for, stripped where it ships, and a Debian package
# that lintian passes. Sourced by a check after scripts/lib/check.sh:
#   source scripts/lib/packaging.sh
# shellcheck shell=bash

# elf_program_is FILE CLASS MACHINE: whether FILE is an ELF file of the
# class and the machine as readelf names them (ELF32 and "Intel 80386",
# ELF64 and AArch64).
elf_program_is() {
  local header
  header=$(readelf -h "$1" 2>/dev/null) || return 1
  grep -qE "Class: +$2" <<<"$header" && grep -qE "Machine: +$3" <<<"$header"
}

# elf_stripped FILE: whether the ELF file FILE keeps neither its symbol
# table nor debugging information.
elf_stripped() {
  local sections
  sections=$(readelf -S "$1") || return 1
  ! grep -qE '\.symtab|\.debug_' <<<"$sections"
}

# debian_package DIRECTORY: the Debian package of the build in DIRECTORY,
# made afresh by cpack -G DEB (its output added to the directory's
# check-build.log), its path on standard output and its main fields shown
# on standard error.
debian_package() {
  local directory=$1 package
  rm -f "$directory"/intersect_*.deb
  (cd "$directory" && logged check-build.log cpack -G DEB) >&2 || return 1
  package=$(ls "$directory"/intersect_*.deb) || return 1
  {
    echo "$package"
    dpkg-deb -f "$package" Package Version Architecture Section Depends Installed-Size
  } >&2
  echo "$package"
}

# lintian_passes PACKAGE KINDS: lintian on PACKAGE, pedantic and with its
# notes, which are shown; status 1 when a tag is of one of KINDS (E for an
# error, W for a warning: E, EW) or lintian cannot run.
lintian_passes() {
  local package=$1 kinds=$2 tags
  if ! command -v lintian >/dev/null; then
    echo "lintian is not installed: $package was not linted"
    return 1
  fi
  tags=$(lintian --pedantic --display-info "$package" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$tags" ] || echo "$tags"
  grep -qE '^[EWIPX]:' <<<"$tags" || echo "lintian: no tags"
  ! grep -qE "^[$kinds]:" <<<"$tags"
}
