#!/usr/bin/env bash
# The program's own number entry, number output and computation against the
# exact model in tests/model/: first the model against the documented
# examples, then 100 000 random cases through the driver. A longer run:
#   python3 tests/differential/runner.py --driver build-diff/tests/differential/differential_driver --cases 2000000
set -euo pipefail
cd "$(dirname "$0")/../.."

python=python3
if ! "$python" -c "import mpmath" 2>/dev/null; then
  python=/usr/bin/python3  # where python3-mpmath installs
fi

cmake -S . -B build-diff -DINTERSECT_DIFFERENTIAL=ON -DINTERSECT_TESTS=OFF >/dev/null
cmake --build build-diff -j2 --target differential_driver >/dev/null

"$python" tests/model/test_model.py
"$python" tests/differential/runner.py --driver build-diff/tests/differential/differential_driver "$@"
