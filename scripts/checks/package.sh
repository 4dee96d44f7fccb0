#!/usr/bin/env bash
# Installation and the Debian package, end to end, from the build of the
# preset package:
#   - `cmake --install` puts exactly the binary, the compressed manual page,
#     the copyright file and the changelog under a temporary prefix;
#   - `cpack -G DEB` builds the package, lintian finds no error in it (its
#     warnings and notes are listed), the binary in it is stripped, and its
#     dependencies are met by this system;
#   - the package is unpacked (dpkg -x) and installed (dpkg --root) into
#     temporary roots, and the installed binary, run on a worked example,
#     writes exactly the expected bytes, with or without command-line
#     arguments, whatever the environment and locale;
#   - the installed binary opens no file but the shared libraries the loader
#     maps, writes to nothing but standard output and standard error, and
#     leaves its working and home directories as it found them.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh
source scripts/lib/packaging.sh
source scripts/lib/worked_example.sh

directory=$(build_dir package)
scratch=$(mktemp -d)
# shellcheck disable=SC2317  # called by the library when the check ends
remove_scratch() { rm -rf "$scratch"; }
at_exit remove_scratch

build package || check_failed "the program does not build"

# check_example LABEL COMMAND...: the installed program, in COMMAND, on the
# first worked example: the whole dialogue byte for byte, exit code 0.
check_example() {
  local label=$1
  shift
  run_worked_example 1 "$@" || part_failed "$label (above)"
}

# A comma in a number ends the program with the report on standard error;
# the address in it differs from build to build.
check_report() {
  local binary=$1 label=$2 err="$scratch/report-err" code=0
  printf '12,5\n' | "$binary" >/dev/null 2>"$err" || code=$?
  printf 'Exception EInOutError in module intersect at ADDRESS.\r\nInvalid numeric input.\r\n\r\n' \
    >"$scratch/report-expected"
  if [ "$code" -ne 1 ] ||
     ! sed -E 's/ at [0-9A-F]{8}\./ at ADDRESS./' "$err" | cmp -s "$scratch/report-expected" -; then
    part_failed "$label: the report for 12,5 (exit code $code):"
    od -c "$err" | head
  fi
}

echo "--- cmake --install"
prefix="$scratch/prefix"
logged "$(build_log package)" cmake --install "$directory" --prefix "$prefix" ||
  check_failed "cmake --install failed"
installed=$(cd "$prefix" && find . -type f | sort | tr '\n' ' ')
wanted="./bin/intersect ./share/doc/intersect/changelog.gz ./share/doc/intersect/copyright "
wanted+="./share/lintian/overrides/intersect ./share/man/man1/intersect.1.gz "
[ "$installed" = "$wanted" ] || part_failed "cmake --install put [$installed], expected [$wanted]"
if ! gzip -dc "$prefix/share/man/man1/intersect.1.gz" | cmp -s - doc/intersect.1; then
  part_failed "the installed manual page is not doc/intersect.1"
fi
check_example "cmake --install: worked example" "$prefix/bin/intersect"

echo "--- cpack -G DEB"
package=$(debian_package "$directory") || check_failed "cpack -G DEB failed"

echo "--- lintian"
lintian_passes "$package" E || part_failed "lintian reports errors, or cannot run (above)"

echo "--- contents"
extracted="$scratch/extracted"
dpkg-deb -x "$package" "$extracted"
packaged=$(cd "$extracted" && find . -type f | sort | tr '\n' ' ')
wanted="./usr/bin/intersect ./usr/share/doc/intersect/changelog.gz ./usr/share/doc/intersect/copyright "
wanted+="./usr/share/lintian/overrides/intersect ./usr/share/man/man1/intersect.1.gz "
[ "$packaged" = "$wanted" ] || part_failed "the package holds [$packaged], expected [$wanted]"
elf_stripped "$extracted/usr/bin/intersect" || part_failed "the packaged binary is not stripped"
check_example "dpkg -x: worked example" "$extracted/usr/bin/intersect"

echo "--- dependencies met by this system"
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
IFS=',' read -ra clauses <<<"$depends"
for clause in "${clauses[@]}"; do
  read -r name relation version <<<"$(sed -E 's/^ *([^ (]+) *(\(([<>=]+) *([^)]+)\))?.*/\1 \3 \4/' <<<"$clause")"
  have=$(dpkg-query -W -f='${Version}' "$name" 2>/dev/null || true)
  if [ -z "$have" ]; then
    have=$(dpkg-query -W -f='${Version}' "$name:$(dpkg --print-architecture)" 2>/dev/null || true)
  fi
  if [ -z "$have" ]; then
    part_failed "dependency $name is not installed here"
  elif [ -n "$relation" ]; then
    op=$(sed 's/>=/ge/;s/<=/le/;s/>>/gt/;s/<</lt/;s/^=$/eq/' <<<"$relation")
    dpkg --compare-versions "$have" "$op" "$version" || part_failed "dependency $clause: $name is $have here"
  fi
done

echo "--- dpkg --root"
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# Only the package's own files go into the empty root: its libraries are
# this system's, which the check above has matched against Depends.
PATH="$PATH:/usr/sbin:/sbin" dpkg --root="$root" --force-not-root --force-depends \
  --log=/dev/null -i "$package" >/dev/null 2>"$scratch/dpkg-err" ||
  { cat "$scratch/dpkg-err"; part_failed "dpkg --root could not install the package"; }
status=$(dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' intersect 2>/dev/null || true)
[ "$status" = "install ok installed" ] || part_failed "dpkg --root: status of intersect is [$status]"
binary="$root/usr/bin/intersect"
check_example "dpkg --root: worked example" "$binary"
check_example "dpkg --root: arguments are ignored" "$binary" --help -v input.txt
check_example "dpkg --root: an empty environment" env -i "$binary"
check_example "dpkg --root: a German locale" \
  env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 LC_NUMERIC=de_DE.UTF-8 "$binary"
check_report "$binary" "dpkg --root"

echo "--- files the installed binary touches"
if ! command -v strace >/dev/null; then
  part_failed "strace is not installed: the file access of the program was not checked"
else
  work="$scratch/work"
  home="$scratch/home"
  mkdir -p "$work" "$home"
  trace="$scratch/trace"
  # The worked example (its two line ends back, which $(...) takes off), a
  # report, and a computation that ends in a trap.
  for input in "$(worked_example_input 1)"$'\n\n' $'12,5\n' $'0\n0\n0\n0\n0\n0\n'; do
    (cd "$work" && printf '%s' "$input" | HOME="$home" strace -f -qq -o "$trace" \
      -e trace=%file,write,writev,pwrite64 "$binary" --help input.txt >/dev/null 2>&1) || true
    if ! grep -q -E '^[0-9]+ +execve\("'"${binary//./\\.}"'"' "$trace"; then
      part_failed "strace could not follow the program"
      continue
    fi
    # Paths: the program itself, the loader's cache and preload list, the
    # shared libraries, and the program's own path for the error report.
    unexpected=$(grep -oE '^[0-9]+ +[a-z0-9_]+\((AT_FDCWD, )?"[^"]*"' "$trace" |
      sed -E 's/^[0-9]+ +//' |
      grep -v -E '^execve\("'"${binary//./\\.}"'"$' |
      grep -v -E '^(access|openat|open)\((AT_FDCWD, )?"/etc/ld\.so\.(cache|preload)"$' |
      grep -v -E '^(openat|open)\((AT_FDCWD, )?"(/usr)?/lib(64|32)?/[^"]*\.so[.0-9]*"$' |
      grep -v -E '^readlink\("/proc/self/exe"$' |
      grep -v -E '^[a-z0-9_]+\(-?[0-9]+, ""$' || true)
    writes=$(grep -oE '^[0-9]+ +(write|writev|pwrite64)\([0-9]+' "$trace" |
      sed -E 's/^[0-9]+ +//' | grep -v -E '\((1|2)$' || true)
    writable=$(grep -E 'open(at)?\(.*O_(WRONLY|RDWR|CREAT)' "$trace" || true)
    [ -z "$unexpected" ] || part_failed "the program touched paths: $unexpected"
    [ -z "$writes" ] || part_failed "the program wrote to other descriptors: $writes"
    [ -z "$writable" ] || part_failed "the program opened a file for writing: $writable"
  done
  left=$(find "$work" "$home" -mindepth 1 | head)
  [ -z "$left" ] || part_failed "the program left files behind: $left"
fi

finish "installed, packaged, lint-free, and the installed binary behaves"
