#!/usr/bin/env bash
# Code hygiene:
#   - the whole build (program, library, tests and benchmarks) compiles
#     without a single warning under -Wall -Wextra -Wpedantic -Werror, with
#     g++ and with clang++: the presets gcc-werror and clang-werror;
#   - every C++ file of the tree (tracked, or new and not ignored) follows
#     .clang-format;
#   - the sources in src/ pass the checks of .clang-tidy, run with the clang
#     build's compile database;
#   - cppcheck finds nothing in src/;
#   - the page's JavaScript (web/, and the tests' own in tests/browser/ and
#     tests/wasi/) passes ESLint (eslint.config.js) and follows Prettier
#     (.prettierrc.json), as the C++ does clang-tidy and clang-format;
#   - the shell scripts that build, run and check it all pass ShellCheck:
#     a fault in a check's own script fails a run as surely as one in the
#     program, and only after the minutes before it.
# Every part runs, and the check fails at the end if any part failed.
set -uo pipefail
cd "$(dirname "$0")/../.." || exit 1
source scripts/lib/check.sh

for preset in gcc-werror clang-werror; do
  if ! build "$preset"; then
    # The first diagnostics, which the end of a parallel build's log can miss.
    echo "the first warnings and errors:"
    grep -E -A3 '(warning|error):' "$(build_log "$preset")" | head -60
    part_failed "the $preset build: warnings or errors (above)"
  fi
done

echo "--- clang-format"
sources=()
while IFS= read -r file; do
  [ -f "$file" ] && sources+=("$file")
done < <(git ls-files --cached --others --exclude-standard -- '*.h' '*.cc' 2>/dev/null ||
         find src tests bench fuzz -name '*.h' -o -name '*.cc' 2>/dev/null)
if [ ${#sources[@]} -eq 0 ]; then
  part_failed "no C++ files found for clang-format"
elif ! clang-format --dry-run --Werror "${sources[@]}"; then
  part_failed "clang-format: the files above differ from .clang-format (clang-format -i FILE fixes them)"
fi

echo "--- clang-tidy"
tidy_directory=$(build_dir clang-werror)
database=$tidy_directory/compile_commands.json
if [ ! -f "$database" ]; then
  part_failed "clang-tidy: no compile database at $database"
else
  # The sources of src/ that this platform compiles, as the database lists them.
  mapfile -t tidy_sources < <(python3 scripts/lib/compile_db_sources.py "$database" src | sort -u)
  if [ ${#tidy_sources[@]} -eq 0 ]; then
    part_failed "clang-tidy: the compile database lists no file of src/"
  elif ! printf '%s\0' "${tidy_sources[@]}" |
       xargs -0 -n 4 -P 2 clang-tidy -p "$tidy_directory" --quiet 2>/dev/null; then
    part_failed "clang-tidy: findings above"
  fi
fi

echo "--- cppcheck"
# useStlAlgorithm: a table searched row by row reads better as the loop it is.
if ! cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
       --inline-suppr --error-exitcode=1 --quiet -I src \
       --suppress=useStlAlgorithm src; then
  part_failed "cppcheck: findings above"
fi

echo "--- ESLint and Prettier"
if ! npm_ready; then
  part_failed "npm ci failed: no ESLint or Prettier"
else
  npx --no-install eslint . || part_failed "ESLint: findings above"
  npx --no-install prettier --check . || part_failed "Prettier: the files above differ (npm run format fixes them)"
fi

echo "--- ShellCheck"
# The scripts that run are those with a shell's #! line; the libraries they
# source are checked on their own as well, as any caller may source them.
scripts=()
while IFS= read -r file; do
  [ -f "$file" ] && head -n 1 "$file" | grep -qE '^#!.*[/ ](ba)?sh$' && scripts+=("$file")
done < <(git ls-files --cached --others --exclude-standard 2>/dev/null)
if [ ${#scripts[@]} -eq 0 ]; then
  part_failed "no shell scripts found for ShellCheck"
elif ! shellcheck -x -S warning "${scripts[@]}" scripts/lib/*.sh; then
  part_failed "ShellCheck: findings above"
fi

finish "both -Werror builds, clang-format, clang-tidy, cppcheck, ESLint, Prettier and ShellCheck are clean"
