#!/usr/bin/env bash
# The Windows program, built from the same sources with mingw-w64:
#   - intersect.exe for Windows x64 (the preset win64) and for Windows x86
#     (win32, which x86-system.sh runs in an emulated 32-bit x86 system:
#     this kernel may run no 32-bit program);
#   - for each, the zip a Windows user downloads (cpack -G ZIP), holding
#     exactly intersect.exe for that processor, README.txt and LICENSE.txt;
#   - the end-to-end suites of the Linux test binary (the default preset's)
#     run against build-win64/intersect.exe under wine, with Windows's
#     expectations where the two systems differ.
# The suites that need a pseudo-terminal are left out: under wine the program
# talks to wine's own console, which repaints the screen with escape
# sequences of its own, so the bytes of a terminal session cannot match.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

for preset in win64 win32; do
  toolchain=$([ "$preset" = win64 ] && echo x86_64 || echo i686)
  directory=$(build_dir "$preset")
  # With the starter that runs the program without a standard handle.
  targets=(intersect start_without_handle)
  build "$preset" "${targets[@]}" || check_failed "${targets[*]} for $toolchain do not build"

  rm -f "$directory"/intersect-*.zip
  (cd "$directory" && logged check-build.log cpack -G ZIP) || check_failed "cpack -G ZIP failed in $directory"
  archive=$(ls "$directory"/intersect-*.zip)
  unzip -l "$archive"
  names=$(unzip -Z1 "$archive" | sort | tr '\n' ' ')
  [ "$names" = "LICENSE.txt README.txt intersect.exe " ] ||
    part_failed "$archive holds [$names], expected [LICENSE.txt README.txt intersect.exe ]"
  format=$([ "$toolchain" = x86_64 ] && echo pei-x86-64 || echo pei-i386)
  unzip -p "$archive" intersect.exe >"$directory/zipped-intersect.exe"
  header=$("$toolchain-w64-mingw32-objdump" -f "$directory/zipped-intersect.exe")
  grep -q "format $format" <<<"$header" || part_failed "the intersect.exe in $archive is not a $format program"
done

build default intersect_tests || check_failed "the Linux test binary does not build"

# A prefix of our own, made once: the first start of wine takes a while.
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/intersect-wine-XXXXXX")
export WINEDEBUG=-all
# A UTF-8 locale gives wine a Unix code page that maps every file name.
export LANG=C.UTF-8
unset LC_ALL
# shellcheck disable=SC2317  # called by the library when the check ends
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
at_exit cleanup

# Debian's wine wrapper runs the 64-bit loader when there is no 32-bit one;
# some installations name that loader wine64.
launcher=$(command -v wine || command -v wine64 || true)
[ -n "$launcher" ] || check_failed "wine is not installed"
echo "--- wine prefix ($("$launcher" --version))"
# The server stays for the whole run, and with it wine's own background
# processes, started here by wineboot. Started by the first test instead,
# they would inherit that test's pipes and hold them open, and the harness
# would wait for an end of output that never comes.
wineserver -p
timeout 300 "$launcher" wineboot --init </dev/null >/dev/null 2>&1

program=$(build_dir win64)/intersect.exe
echo "--- end-to-end suites against $program under wine"
# One case at a time, as a user runs one program at a time; the terminal
# cases talk to wine's own console, not to the terminal, and stay out.
INTERSECT_LAUNCHER="$launcher" INTERSECT_BINARY="$PWD/$program" \
  timeout 900 ctest --preset default -L '^e2e$' -LE '^terminal$' ||
  check_failed "the end-to-end suites under wine (above)"
finish "both programs build and are zipped, and the end-to-end suites pass under wine"
