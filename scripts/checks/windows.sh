#!/usr/bin/env bash
# The Windows program, built from the same sources with mingw-w64:
#   - intersect.exe for Windows x64 (build-win64) and for Windows x86
#     (build-win32, compiled only: this kernel runs no 32-bit programs);
#   - the end-to-end suites of the Linux test binary run against
#     build-win64/intersect.exe under wine, with Windows's expectations where
#     the two systems differ.
# The suites that need a pseudo-terminal are left out: under wine the program
# talks to wine's own console, which repaints the screen with escape
# sequences of its own, so the bytes of a terminal session cannot match.
set -euo pipefail
cd "$(dirname "$0")/../.."

for toolchain in x86_64 i686; do
  directory=build-win$([ "$toolchain" = x86_64 ] && echo 64 || echo 32)
  echo "--- $toolchain-w64-mingw32 ($directory)"
  configure=(-DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-$toolchain.cmake)
  [ -e "$directory/CMakeCache.txt" ] && configure=()  # a toolchain is chosen once
  cmake -S . -B "$directory" "${configure[@]}" >/dev/null
  # With the starter that runs the program without a standard handle.
  targets=(intersect start_without_handle)
  cmake --build "$directory" -j2 --target "${targets[@]}" >/dev/null || {
    echo "windows: ${targets[*]} for $toolchain do not build"
    exit 1
  }
done

echo "--- the Linux test binary"
cmake -S . -B build >/dev/null
cmake --build build -j2 --target intersect_tests >/dev/null

# A prefix of our own, made once: the first start of wine takes a while.
export WINEPREFIX
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/intersect-wine-XXXXXX")
export WINEDEBUG=-all
# A UTF-8 locale gives wine a Unix code page that maps every file name.
export LANG=C.UTF-8
unset LC_ALL
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Debian's wine wrapper runs the 64-bit loader when there is no 32-bit one;
# some installations name that loader wine64.
launcher=$(command -v wine || command -v wine64 || true)
[ -n "$launcher" ] || {
  echo "windows: wine is not installed"
  exit 1
}
echo "--- wine prefix ($("$launcher" --version))"
# The server stays for the whole run, and with it wine's own background
# processes, started here by wineboot. Started by the first test instead,
# they would inherit that test's pipes and hold them open, and the harness
# would wait for an end of output that never comes.
wineserver -p
timeout 300 "$launcher" wineboot --init </dev/null >/dev/null 2>&1

echo "--- end-to-end suites against build-win64/intersect.exe under wine"
INTERSECT_LAUNCHER="$launcher" INTERSECT_BINARY="$PWD/build-win64/intersect.exe" \
  timeout 900 build/tests/intersect_tests \
  --gtest_filter='Program*:*/Program*:-ProgramTerminal.*'
