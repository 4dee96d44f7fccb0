#!/usr/bin/env bash
# The end-to-end tests with the program binary running under valgrind's
# memcheck, both built with the preset valgrind. Any memory error, and any
# block left allocated at the end, leaked or still reachable, fails: a run
# that ends normally gets valgrind's exit code 97 and fails its test, and
# every run's messages go to a log of its own, which must stay empty, so that
# a run ended by a signal counts too.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh

directory=$(build_dir valgrind)

build valgrind intersect intersect_tests || check_failed "the program and its tests do not build"

logs=$PWD/$directory/memcheck-logs
rm -rf "$logs"
mkdir -p "$logs"

# One block is alive when the program ends, by design, and is no leak: the
# pool that libstdc++ keeps for exceptions in a dynamically linked program,
# which the program's own end never frees.
cat >"$PWD/$directory/memcheck.supp" <<'EOF'
{
   libstdc++ pool for exceptions, freed only by a normal exit
   Memcheck:Leak
   match-leak-kinds: reachable
   fun:malloc
   obj:*/libstdc++.so*
   ...
   fun:_dl_init
}
EOF

# valgrind writes to a descriptor of its own, 9, not to standard error: a
# test that closes standard error must find it closed, and one that reads it
# must find only the program's own report there. Without its debugger link
# valgrind needs no file of its own, and so starts under a file size limit
# of 0 as well; such a run's log stays empty, and its exit code tells.
launcher=$PWD/$directory/memcheck
cat >"$launcher" <<EOF
#!/bin/sh
exec 9>>"$logs/memcheck.\$\$"
exec valgrind --tool=memcheck -q --log-fd=9 --vgdb=no --error-exitcode=97 --leak-check=full \\
  --show-leak-kinds=all --errors-for-leak-kinds=all --track-origins=yes \\
  --suppressions="$PWD/$directory/memcheck.supp" "\$@"
EOF
chmod +x "$launcher"

export INTERSECT_BINARY=$PWD/$directory/intersect
export INTERSECT_LAUNCHER=$launcher
# Only the end-to-end cases that end without a floating-point trap run here
# (the labels e2e and fp-trap, tests/labels.cmake): valgrind does not deliver
# x87 traps, so under it a case that should end in a trap computes on,
# prints "Nan" in place of its error report and fails for that reason
# alone. valgrind also computes x87 arithmetic in double precision, not
# extended: a case whose printed digits hang on the extended precision
# would fail here for that reason alone too, and would need the same label.
ctest --test-dir "$directory" --output-on-failure -j"$(nproc)" -L '^e2e$' -LE '^fp-trap$' ||
  part_failed "end-to-end tests under memcheck (above)"

runs=$(find "$logs" -type f | wc -l)
reported=0
for log in "$logs"/memcheck.*; do
  [ -s "$log" ] || continue
  echo "valgrind: $log:"
  cat "$log"
  reported=$((reported + 1))
done
[ "$reported" -eq 0 ] || part_failed "memcheck reported in $reported of $runs runs (above)"
[ "$runs" -gt 0 ] || part_failed "no run of the program went through valgrind"
finish "$runs runs of the program, no memory error, no block left"
