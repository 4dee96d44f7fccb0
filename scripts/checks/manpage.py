#!/usr/bin/env python3
"""The quotes and transcripts of the manual page and the README against the program.

    python3 scripts/checks/manpage.py PROGRAM DOCUMENT...

Run from the root of the tree by scripts/checks/manpage.sh, which builds
PROGRAM and lints the manual page first. For each DOCUMENT:

- in a manual page (*.1), every text quoted with \\(lq...\\(rq occurs in the
  program's source (src/) or in its real output; an italic word inside a
  quote stands for a number;
- every transcript marked `.\\" session: VALUES` or `<!-- session: VALUES -->`
  is replayed: the values typed one a line, then Enter, and what a terminal
  would show must equal the transcript line by line, the report's address
  aside;
- every example marked `.\\" shell` or `<!-- shell -->` is run: each line
  "$ COMMAND" runs in bash with PROGRAM's directory first on PATH, and the
  lines after it up to the next "$ " line are its exact output.

Prints each difference found; the exit status is 1 if there is any.
"""

import difflib
import os
import re
import subprocess
import sys
import tempfile

if len(sys.argv) < 3:
    sys.exit("usage: manpage.py PROGRAM DOCUMENT...")
program = os.path.abspath(sys.argv[1])
documents = sys.argv[2:]
failures = []

ADDRESS = re.compile(r" at [0-9A-F]{8}\.$")


def run(values, **redirects):
    """Runs the program on the values typed one a line, then Enter."""
    text = "".join(v + "\n" for v in values) + "\n"
    result = subprocess.run([program], input=text.encode(), capture_output=True,
                            timeout=30, **redirects)
    return result.stdout.decode("latin-1"), result.stderr.decode("latin-1")


def worked_examples():
    """The six values of each worked example of the table the tests share."""
    with open("tests/data/worked_examples.tsv", encoding="utf-8") as table:
        return [line.split("\t")[:6] for line in table
                if line.strip() and not line.startswith("#")]


def program_texts():
    """The source and the output of runs that reach every message."""
    corpus = []
    for root, _, files in os.walk("src"):
        for name in files:
            if name.endswith((".cc", ".h")):
                with open(os.path.join(root, name), encoding="utf-8") as source:
                    corpus.append(source.read())
    runs = worked_examples() + [
        ["12,5"],
        ["100", "100", "100", "100", "50", "60"],
        ["0", "0", "100", "0", "50", "0"],
        ["1e400"],
    ]
    for values in runs:
        corpus.extend(run(values))
    with open("/dev/full", "wb") as full:
        corpus.append(subprocess.run([program], input=b"1\n", stdout=full,
                                     stderr=subprocess.PIPE, timeout=30).stderr.decode())
    # A pipe whose reader has gone: the first full block fails with EPIPE.
    reader, writer = os.pipe()
    os.close(reader)
    corpus.append(subprocess.run([program], input=b"1\n" * 6 + b"\n", stdout=writer,
                                 stderr=subprocess.PIPE, timeout=30).stderr.decode())
    os.close(writer)
    # Standard input closed, standard output closed, standard input a directory.
    for shell in ["exec <&-", "exec >&-", "exec </"]:
        corpus.append(subprocess.run(["bash", "-c", shell + "; exec " + program],
                                     capture_output=True, timeout=30).stderr.decode())
    return "\n".join(corpus)


def unroff(line):
    """The text a roff line shows, for the escapes this manual page uses."""
    out = []
    i = 0
    escapes = {"e": "\\", "-": "-", "&": "", "(aq": "'", "(lq": "\u201c",
               "(rq": "\u201d", "(ga": "`", "(+-": "\u00b1", "fB": "", "fI": "",
               "fR": "", "fP": ""}
    while i < len(line):
        if line[i] != "\\":
            out.append(line[i])
            i += 1
            continue
        for escape, text in escapes.items():
            if line.startswith(escape, i + 1):
                out.append(text)
                i += 1 + len(escape)
                break
        else:
            raise ValueError("unknown roff escape in: " + line)
    return "".join(out)


def check_quotes(path, lines):
    corpus = program_texts()
    for number, line in enumerate(lines, 1):
        if line.startswith('.\\"'):
            continue
        for quoted in re.findall(r"\\\(lq(.*?)\\\(rq", line):
            # An italic word is a placeholder for a number.
            parts = re.split(r"\\fI.*?\\f[RP]", quoted)
            pattern = r"-?\d+".join(re.escape(unroff(part)) for part in parts)
            if not re.search(pattern, corpus):
                failures.append(f"{path}:{number}: quoted text is not the program's own: "
                                f"\u201c{unroff(quoted)}\u201d")


def marked_blocks(path, lines):
    """(kind, argument, first line number, block lines) for each marked block."""
    roff = path.endswith(".1")
    marker = (re.compile(r'^\.\\"\s*(session|shell)\b:?\s*(.*)$') if roff
              else re.compile(r"^<!--\s*(session|shell)\b:?\s*(.*?)\s*-->\s*$"))
    opening = (lambda l: l.startswith(".EX")) if roff else (lambda l: l.startswith("```"))
    closing = (lambda l: l.startswith(".EE")) if roff else (lambda l: l.startswith("```"))
    i = 0
    while i < len(lines):
        match = marker.match(lines[i])
        i += 1
        if not match:
            continue
        while i < len(lines) and not opening(lines[i]):
            i += 1
        start = i + 1
        i = start
        while i < len(lines) and not closing(lines[i]):
            i += 1
        block = lines[start:i]
        if roff:
            block = [unroff(l) for l in block]
        yield match.group(1), match.group(2), start + 1, [l.rstrip() for l in block]


def terminal_view(values, stdout, stderr):
    """What a terminal shows: each typed value echoed below its prompt."""
    shown = []
    typed = iter(values)
    out_lines = stdout.split("\r\n")
    if out_lines and out_lines[-1] == "":
        out_lines.pop()
    for line in out_lines:
        shown.append(line.rstrip())
        if line.startswith("Enter the "):
            value = next(typed, None)
            if value is not None:
                shown.append(value)
    err_lines = stderr.split("\r\n")
    if err_lines and err_lines[-1] == "":
        err_lines.pop()
    shown.extend(l.rstrip() for l in err_lines)
    return [ADDRESS.sub(" at ADDRESS.", l) for l in shown]


def check_session(path, first, values, block):
    stdout, stderr = run(values)
    expected = terminal_view(values, stdout, stderr)
    documented = [ADDRESS.sub(" at ADDRESS.", l) for l in block]
    while documented and documented[-1] == "" and len(documented) > len(expected):
        documented.pop()
    if documented != expected:
        diff = difflib.unified_diff(documented, expected, "documented", "real", lineterm="")
        failures.append(f"{path}:{first}: the transcript for {' '.join(values)} differs "
                        "from the program's:\n" + "\n".join(diff))


def check_shell(path, first, block):
    env = dict(os.environ, PATH=os.path.dirname(program) + os.pathsep + os.environ["PATH"])
    commands = []
    for line in block:
        if line.startswith("$ "):
            commands.append((line[2:], []))
        elif commands:
            commands[-1][1].append(line)
    with tempfile.TemporaryDirectory() as scratch:
        for command, output in commands:
            result = subprocess.run(["bash", "-c", command], capture_output=True, env=env,
                                    cwd=scratch, timeout=60)
            real = [l.rstrip() for l in result.stdout.decode("latin-1").splitlines()]
            while output and output[-1] == "":
                output.pop()
            if real != output:
                failures.append(f"{path}:{first}: `{command}` prints {real!r}, "
                                f"the example shows {output!r}")


for path in documents:
    with open(path, encoding="utf-8") as document:
        lines = document.read().splitlines()
    if path.endswith(".1"):
        check_quotes(path, lines)
    blocks = 0
    for kind, argument, first, block in marked_blocks(path, lines):
        blocks += 1
        if kind == "session":
            check_session(path, first, argument.split(), block)
        else:
            check_shell(path, first, block)
    if blocks == 0 and path.endswith(".1"):
        failures.append(f"{path}: no marked transcript or example to check")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
