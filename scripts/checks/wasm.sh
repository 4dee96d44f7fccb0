#!/usr/bin/env bash
# The WebAssembly build, from the same sources (the preset wasm):
#   - build-wasm/intersect.wasm imports nothing but WASI's functions, so that
#     any host of WASI runs it, and stays under 200 KB;
#   - cpack -G ZIP in build-wasm makes intersect-<version>-web.zip, the static
#     site of the page with the module, ready for any static host;
#   - the unit and arithmetic suites, built as modules of their own, pass
#     under Node's WASI (ctest --preset wasm), but for the arithmetic's
#     transcendental and long-fraction tables, whose oracles MPFR and GMP
#     Debian does not build for wasm32;
#   - the differential run's cases, through the driver built as a module,
#     agree with the exact model (differential.sh --preset wasm);
#   - the end-to-end suites of the default preset's test binary run against
#     the program under Node's WASI and nothing else (tests/wasi/intersect.mjs),
#     with the Linux program's expectations: the same bytes on standard
#     output and standard error and the same exit code, the module named
#     intersect.wasm and its places the source lines of its faults.
# Left out of the end-to-end suites, because Node decides them before the
# module runs: a standard input or output that is closed (Node opens
# /dev/null in its place, so the module reads an empty input or writes into
# nothing, with no error to report), and a directory as standard input
# (Node's WASI answers EBADF for the read, "I/O error 9.", where Linux says
# EISDIR, "I/O error 21.").
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

command -v node >/dev/null || check_failed "node is not installed (scripts/install-deps installs it)"
build wasm || check_failed "the WebAssembly module does not build"
module=$(build_dir wasm)/intersect.wasm

size=$(stat -c %s "$module")
echo "--- $module: $size bytes"
[ "$size" -lt 200000 ] || part_failed "the module has $size bytes, 200 KB at the most"

imports=$(node -e '
  const bytes = require("fs").readFileSync(process.argv[1]);
  for (const i of WebAssembly.Module.imports(new WebAssembly.Module(bytes)))
    console.log(i.module + "." + i.name);' "$module" | sort)
echo "--- imports: $(tr '\n' ' ' <<<"$imports")"
others=$(grep -v -E '^wasi_snapshot_preview1\.[a-z_]+$' <<<"$imports" || true)
[ -z "$others" ] || part_failed "the module imports more than WASI: $others"

echo "--- cpack -G ZIP"
directory=$(build_dir wasm)
rm -f "$directory"/intersect-*-web.zip
(cd "$directory" && logged check-build.log cpack -G ZIP) || check_failed "cpack -G ZIP failed in $directory"
archive=$(ls "$directory"/intersect-*-web.zip)
names=$(unzip -Z1 "$archive" | LC_ALL=C sort | tr '\n' ' ')
# The site is the files its worker keeps (the build's one list of them,
# which it writes into sw.js), the worker itself and the picture that the
# install dialog asks for online: nothing more, such as a file an earlier
# build left in the directory.
kept=$(node -e 'const [, json] = /^const kBuild = (.*);$/m.exec(require("fs").readFileSync(process.argv[1], "utf8"));
console.log(Object.keys(JSON.parse(json).files).join("\n"))' "$directory/site/sw.js")
expected=$(printf '%s\n' "$kept" sw.js screenshot-phone.png | LC_ALL=C sort | tr '\n' ' ')
[ "$names" = "$expected" ] || part_failed "$archive holds [$names], expected [$expected]"
unzip -p "$archive" intersect.wasm | cmp -s - "$module" || part_failed "the module in $archive is not $module"
echo "$archive: $names"

echo "--- the unit and arithmetic suites as modules under Node's WASI"
ctest --preset wasm -j"$(nproc)" || part_failed "the suites under Node's WASI (above)"

bash scripts/checks/differential.sh --preset wasm || part_failed "the differential run of the module"

build default intersect_tests || check_failed "the test binary does not build"
echo "--- end-to-end suites against $module under Node's WASI"
# Without the cases of a closed stream or a directory for input, which
# Node settles before the module runs (the label odd-streams).
INTERSECT_LAUNCHER="node --no-warnings $PWD/tests/wasi/intersect.mjs" INTERSECT_BINARY="$PWD/$module" \
  timeout 900 ctest --preset default -j"$(nproc)" -L '^e2e$' -LE '^odd-streams$' ||
  part_failed "the end-to-end suites under Node's WASI (above)"
finish "intersect.wasm ($size bytes) imports only WASI and passes under WASI alone; its suites and its differential driver pass under Node's WASI"
