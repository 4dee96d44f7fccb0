#!/usr/bin/env bash
# The program's own number entry, number output and computation against the
# exact model in tests/model/: first the model against the documented
# examples, then 100 000 random cases through the driver. The arguments go to
# tests/differential/runner.py; a longer run:
#   scripts/checks/differential.sh --cases 2000000 [--seed N]
# --preset names the driver's build, first of all: diff (the default, this
# processor's arithmetic), diff-soft (the software arithmetic), or wasm (the
# WebAssembly module of the driver, under Node's WASI):
#   scripts/checks/differential.sh --preset wasm --cases 30000
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib/check.sh

# The model needs mpmath. The first python3 on PATH may lack it (a pyenv
# interpreter, say) where another one has it (the system's, into which
# Debian's python3-mpmath installs), so every python3 on PATH is tried.
python_with_mpmath() {
  local candidate
  while IFS= read -r candidate; do
    if "$candidate" -c "import mpmath" >/dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done < <(type -ap python3 python3.13 python3.12 python3.11 python3.10 python3.9 || true)
  return 1
}

python=$(python_with_mpmath) ||
  check_failed "no python3 on PATH can import mpmath (install python3-mpmath or pip install mpmath)"
echo "--- the model runs on $python"

preset="diff"
if [ "${1:-}" = --preset ]; then
  preset=${2:-}
  shift 2 || check_failed "--preset takes diff, diff-soft or wasm"
fi
directory=$(build_dir "$preset")
case $preset in
  diff | diff-soft) driver="$directory/tests/differential/differential_driver" ;;
  wasm) driver="node --no-warnings tests/wasi/test_module.mjs $directory/tests/differential/differential_driver.wasm" ;;
  *) check_failed "--preset takes diff, diff-soft or wasm, not $preset" ;;
esac
build "$preset" differential_driver || check_failed "the differential driver does not build"

"$python" tests/model/test_model.py || check_failed "the model disagrees with the documented examples"
"$python" tests/differential/runner.py --driver "$driver" "$@" ||
  check_failed "the program and the exact model disagree (above)"
check_passed "the model matches the documented examples, and the program ($preset) matches the model"
