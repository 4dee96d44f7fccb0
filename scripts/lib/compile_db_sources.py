#!/usr/bin/env python3
"""Prints the files under DIRECTORY that a compile database compiles.

    python3 scripts/lib/compile_db_sources.py compile_commands.json DIRECTORY

One absolute, resolved path a line, in the database's order; a file that
the database lists twice is printed twice (sort -u after it). hygiene.sh
gives clang-tidy the sources of src/ that this platform compiles.
"""

import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: compile_db_sources.py DATABASE DIRECTORY")
    database, directory = sys.argv[1:]
    root = os.path.realpath(directory) + os.sep
    with open(database, encoding="utf-8") as entries:
        for entry in json.load(entries):
            path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
            if path.startswith(root):
                print(path)


if __name__ == "__main__":
    main()
