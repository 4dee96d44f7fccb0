#!/usr/bin/env bash
# The manual page and the README tell the truth about the program.
#
# - doc/intersect.1 passes `mandoc -Tlint` and `groff -ww -z` (each that is
#   installed; at least one must be).
# - Every program text quoted in the manual page with \(lq...\(rq occurs in the
#   program's source or in its real output; an italic word inside a quote
#   stands for a number ("I/O error \fIN\fR.").
# - Every transcript marked `.\" session: VALUES` (manual page) or
#   `<!-- session: VALUES -->` (README.md) is replayed:
#   the values are typed one a line, then Enter, and what a terminal would
#   show (the output with each value echoed below its prompt, then the error
#   report) must equal the transcript line by line, the report's address
#   aside, since it differs from build to build.
# - Every example marked `.\" shell` or `<!-- shell -->` is run: each line
#   "$ COMMAND" runs in bash with the freshly built intersect first on PATH,
#   and the lines after it up to the next "$ " line are its exact output.
# The lint runs here; the quotes, transcripts and examples are compared by
# scripts/checks/manpage.py, with the program of the preset package, the one
# that is installed and packaged.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

manual=doc/intersect.1

linted=0
if command -v mandoc >/dev/null; then
  linted=1
  mandoc -Tlint -Wwarning "$manual" || part_failed "mandoc -Tlint: $manual has warnings or errors"
fi
if command -v groff >/dev/null; then
  linted=1
  # groff reports problems on stderr but keeps exit code 0.
  groff_messages=$(groff -ww -z -man "$manual" 2>&1 || echo "groff failed")
  if [ -n "$groff_messages" ]; then
    echo "$groff_messages"
    part_failed "groff -ww -z: $manual has the warnings above"
  fi
fi
if [ "$linted" -eq 0 ]; then
  part_failed "neither mandoc nor groff is installed: $manual was not linted"
fi

build package intersect || check_failed "the program does not build"

documents=("$manual")
[ -f README.md ] && documents+=(README.md)

python3 scripts/checks/manpage.py "$(build_dir package)/intersect" "${documents[@]}" ||
  part_failed "the quotes or transcripts above are not the program's"

finish "lint clean, quoted texts and transcripts match the program"
