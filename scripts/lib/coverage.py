#!/usr/bin/env python3
"""Adds up line and branch coverage from llvm-cov's lcov exports, per folder
of src/, for one build or several side by side.

    python3 scripts/lib/coverage.py ROOT REPORT_DIRECTORY NAME=LCOV[,LCOV...] ...

Each NAME is a build (a column pair of the table) and its lcov files, one
per program or group of programs that ran; a line or a branch of a build is
reached when any of its files reaches it. Prints the table per folder, in
Markdown, then which folders of src/ no file of a build compiles. Writes
into REPORT_DIRECTORY, for each build, NAME.files.md (the table per file)
and NAME.unreached.txt: every line and every branch that nothing reached,
with its source line. Used by fuzz/coverage (one build: the kept corpus)
and scripts/coverage (every suite, on each arithmetic).
"""

import collections
import os
import sys


class Coverage:
    """A build's lines and branches: file -> key -> reached."""

    def __init__(self):
        self.lines = collections.defaultdict(dict)
        self.branches = collections.defaultdict(dict)

    def add_lcov(self, path, root):
        source = None
        with open(path, encoding="utf-8") as records:
            for record in records:
                kind, _, rest = record.strip().partition(":")
                if kind == "SF":
                    source = os.path.relpath(rest, root)
                elif kind == "DA":
                    line, count = rest.split(",")[:2]
                    # llvm-cov gives a comment inside a region that region's
                    # count, and a line with no code is nothing to reach.
                    text = source_line(root, source, int(line))
                    if text and not text.startswith("//"):
                        self._reach(self.lines[source], int(line), int(count) > 0)
                elif kind == "BRDA":
                    line, block, branch, taken = rest.split(",")
                    key = (int(line), int(block), int(branch))
                    self._reach(self.branches[source], key, taken not in ("-", "0"))

    @staticmethod
    def _reach(table, key, reached):
        table[key] = table.get(key, False) or reached

    def files(self):
        return sorted(set(self.lines) | set(self.branches))

    def sums(self, files):
        def reached(table):
            return sum(sum(table[f].values()) for f in files)

        def count(table):
            return sum(len(table[f]) for f in files)

        return reached(self.lines), count(self.lines), reached(self.branches), count(self.branches)


def share(reached, count):
    return f"{100 * reached / count:.1f} % ({reached}/{count})" if count else "none"


def folders_of(files):
    folders = collections.defaultdict(list)
    for source in files:
        folders[os.path.dirname(source)].append(source)
    return folders


def table(heading, rows, builds, out):
    """rows: (name, {build name: files}); one pair of columns a build."""
    if len(builds) == 1:
        print(f"| {heading} | lines | branches |", file=out)
        print("|---|---:|---:|", file=out)
    else:
        columns = " | ".join(f"{name}: lines | {name}: branches" for name in builds)
        print(f"| {heading} | {columns} |", file=out)
        print("|---|" + "---:|---:|" * len(builds), file=out)
    for name, files in rows:
        cells = []
        for build, coverage in builds.items():
            lr, lc, br, bc = coverage.sums(files.get(build, []))
            cells += [share(lr, lc), share(br, bc)]
        print(f"| {name} | " + " | ".join(cells) + " |", file=out)


def source_line(root, path, number, cache={}):
    if path not in cache:
        try:
            with open(os.path.join(root, path), encoding="utf-8") as text:
                cache[path] = text.read().splitlines()
        except OSError:
            cache[path] = []
    lines = cache[path]
    return lines[number - 1].strip() if 0 < number <= len(lines) else ""


def unreached(root, coverage, out):
    """Each line no run reached, then each branch direction none took."""
    for path in coverage.files():
        lines = sorted(k for k, hit in coverage.lines[path].items() if not hit)
        branches = sorted(k for k, hit in coverage.branches[path].items() if not hit)
        for number in lines:
            print(f"{path}:{number}: line: {source_line(root, path, number)}", file=out)
        for number, block, branch in branches:
            # llvm-cov numbers the conditions of a line from 0 and gives each
            # two directions: 0 for true, 1 for false.
            side = "true" if branch % 2 == 0 else "false"
            print(f"{path}:{number}: condition {block} never {side}: "
                  f"{source_line(root, path, number)}", file=out)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    root = os.path.abspath(sys.argv[1]) + os.sep
    report = sys.argv[2]
    builds = {}
    for argument in sys.argv[3:]:
        name, _, paths = argument.partition("=")
        builds[name] = Coverage()
        for path in paths.split(","):
            builds[name].add_lcov(path, root)

    folders = {name: folders_of(coverage.files()) for name, coverage in builds.items()}
    names = sorted(set().union(*folders.values()))
    rows = [(f"`{folder}`", {b: folders[b].get(folder, []) for b in builds}) for folder in names]
    rows.append(("all of `src/` reached", {b: c.files() for b, c in builds.items()}))
    table("folder", rows, builds, sys.stdout)

    for name, coverage in builds.items():
        compiled = set(folders[name])
        missing = sorted(os.path.relpath(folder, root) for folder, _, files in os.walk(root + "src")
                         if os.path.relpath(folder, root) not in compiled
                         and any(f.endswith((".cc", ".h")) for f in files))
        if missing:
            prefix = f"{name}: " if len(builds) > 1 else ""
            print(f"\n{prefix}In none of its programs: {', '.join(missing)}.")
        with open(os.path.join(report, f"{name}.files.md"), "w", encoding="utf-8") as out:
            table("file", [(f, {name: [f]}) for f in coverage.files()], {name: coverage}, out)
        with open(os.path.join(report, f"{name}.unreached.txt"), "w", encoding="utf-8") as out:
            unreached(root, coverage, out)


if __name__ == "__main__":
    main()
