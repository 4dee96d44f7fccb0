#!/usr/bin/env python3
"""The program's own number entry, number output and computation, run through
differential_driver, against the exact model in tests/model/.

  default (CI):  python3 tests/differential/runner.py --driver DRIVER
  longer run:    python3 tests/differential/runner.py --driver DRIVER --cases 2000000
  replay a run:  add --seed N (every run prints its seed)
  replay a case: echo 'LINE' | DRIVER   (each difference prints its LINE)
  a driver that runs elsewhere (in an emulated system, say):
                 runner.py --print-cases --seed N >CASES
                 DRIVER <CASES >ANSWERS                  (there)
                 runner.py --seed N --driver NAME --answers ANSWERS

DRIVER is build-diff/tests/differential/differential_driver after
scripts/checks/differential.sh has built it, or a command that starts a
driver, as "node tests/wasi/test_module.mjs DRIVER.wasm" does the WebAssembly
one (scripts/checks/wasm.sh).

Everything built from + - × / and the square root must agree bit for bit,
traps included. What also passes through the arc tangent, sine or cosine is
compared by the printed result lines, since the processor's instructions may
differ from the correctly rounded values in the last bit; a coordinate whose
printed text could change within that uncertainty is skipped and counted.
"""

import argparse
import itertools
import os
import shlex
import subprocess
import sys
import time
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "model"))
sys.path.insert(0, HERE)

try:
    import mpmath  # noqa: F401  (the model's transcendentals)
except ImportError:
    # The system python may have mpmath where a private one does not.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise

import cases  # noqa: E402
from extended import (DOUBLE, EXTENDED, NAN, Trap, decode_double_bits,  # noqa: E402
                      decode_extended, double_hex, extended_hex, round_to,
                      store_double, ulp)
from fixed_point import field, number_text  # noqa: E402
from intersection import INPUTS, RADIANS_PER_GON, compute, inverse_cosine  # noqa: E402
from number_entry import parse_real, scale_by_power_of_ten  # noqa: E402

BATCH = 4000

# Share of the cases per category; survey triangles and number text weigh most.
CATEGORIES = (
    ("parse", 0.28, cases.parse_lines),
    ("scale", 0.10, cases.scale_lines),
    ("store", 0.10, cases.store_lines),
    ("fixed", 0.28, cases.fixed_lines),
    ("acos", 0.03, cases.cosine_lines),
    ("survey", 0.17, cases.survey_lines),
    ("extreme", 0.04, cases.extreme_lines),
)


def trap_or(compute_text):
    try:
        return compute_text()
    except Trap as trap:
        return trap.kind


# Exact categories: the driver's line must equal the model's.

def expect_parse(text):
    try:
        position, value = parse_real(text)
    except Trap as trap:
        return trap.kind
    if position:
        return str(position)
    return "0 %s %s" % (extended_hex(value), trap_or(lambda: double_hex(store_double(value))))


def expect_scale(case):
    v, n = case
    return trap_or(lambda: extended_hex(scale_by_power_of_ten(v, n)))


def expect_store(v):
    return trap_or(lambda: double_hex(store_double(v)))


def expect_fixed(case):
    bits, width, decimals = case
    value = decode_double_bits(bits)
    return "[%s] [%s]" % (number_text(value, width, decimals), field(value, width, decimals))


def exact_check(expect):
    def check(case, output):
        expected = expect(case)
        if output == expected:
            return "ok", None
        return "diff", "model: %s\n  program: %s" % (expected, output)
    return check


# InverseCosine: the trap is exact, the angle within one unit of the extended.

def check_inverse_cosine(x, output, stats):
    expected = trap_or(lambda: extended_hex(inverse_cosine(x)))
    tally(stats, "InverseCosine bit-identical", output == expected)
    if output == expected:
        return "ok", None
    model = None if expected in TRAP_NAMES else decode_extended(expected)
    program = None if output in TRAP_NAMES or len(output) != 20 else decode_extended(output)
    if model is not None and program is not None and not model.is_infinite \
            and not program.is_infinite:
        unit = ulp(EXTENDED, model.magnitude or Fraction(1))
        if abs(program.value() - model.value()) <= unit:
            return "ok", None
    return "diff", "model: %s\n  program: %s" % (expected, output)


# The computation.

FIELDS = ("xA", "yA", "xB", "yB", "distAP", "distBP", "dX", "dY", "distAB", "atanAB",
          "bearingAB", "cosP", "cosA", "angleA", "cosB", "bearingAP", "dXAP", "dYAP", "xP", "yP")
RATIONAL = ("xA", "yA", "xB", "yB", "distAP", "distBP", "dX", "dY", "distAB",
            "cosP", "cosA", "cosB")
RADIANS_PER_GON_BOUND = RADIANS_PER_GON.magnitude * 2
# The overflow edge of a store: the midpoint above the largest double.
DOUBLE_EDGE = DOUBLE.largest + Fraction(2) ** 970


def model_survey(texts):
    """(trap kind or None, stored doubles by name, the model's result or None)."""
    inputs = {}
    for name, text in zip(INPUTS, texts):
        if text.startswith("#"):
            inputs[name] = decode_double_bits(int(text[1:], 16))
            continue
        try:
            position, value = parse_real(text.encode("latin-1"))
            if position:  # what a misfit stores has no meaning
                return "EInOutError", inputs, None
            inputs[name] = store_double(value)
        except Trap as trap:
            return trap.kind, inputs, None
    result = compute(inputs)
    return result.trap, result.stored, result


def uncertainty(stored, coordinate):
    """A generous bound on how far the program's coordinate may lie from the
    model's through last-bit differences of the transcendentals: about 45
    units of the double in the sum. Used where only a rough bound is needed."""
    base = stored["xA" if coordinate == "xP" else "yA"].magnitude + stored["distAP"].magnitude
    return base / 10 ** 14


def _unit(q):
    return ulp(DOUBLE, q) if q else DOUBLE.smallest_denormal


def increment_error(stored, program_fields, increment):
    """A bound on |program − model| for dXAP or dYAP. The direction reaches
    them through bearingAP, whose difference the program's own value shows.
    The processor reduces its argument with pi to 66 bits, which costs at
    most 2^-66 per quarter turn absolutely, and rounds within a few units of
    the extended; the angle 0 is exact on both sides."""
    bearing = stored["bearingAP"].value()
    turn = abs(program_fields["bearingAP"].value() - bearing)
    if turn == 0 and bearing == 0:
        return Fraction(0)
    quarter_turns = max(1, -(-bearing // 100))
    angle_error = RADIANS_PER_GON_BOUND * turn + quarter_turns * Fraction(1, 2 ** 66)
    d = stored[increment].magnitude
    return stored["distAP"].magnitude * angle_error + d / 2 ** 60 + 2 * _unit(d)


def coordinate_error(stored, program_fields, coordinate):
    """The bound carried through the final sum, which the rounding of the
    store may widen by a unit of the result."""
    increment = "dXAP" if coordinate == "xP" else "dYAP"
    error = increment_error(stored, program_fields, increment)
    return error + 2 * _unit(stored[coordinate].magnitude) if error else error


def printed_near_edge(value, band):
    """True when the printed text of a double could change within ±band."""
    texts = set()
    for q in (value.value() - band, value.value(), value.value() + band):
        try:
            texts.add(field(round_to(DOUBLE, q), 7, 3))
        except Trap:
            return True
    return len(texts) > 1


TIE_BAND = Fraction(1, 10 ** 9)
HALF_UNIT = Fraction(1, 2000)


def near_print_edge(stored, program_fields, coordinate):
    """Around the ties of the third decimal the band is 1e-9 plus twice the
    error bound; around zero, where only the sign of "0.000" can change, it
    is twice the error bound alone."""
    value = stored[coordinate]
    error = 2 * coordinate_error(stored, program_fields, coordinate)
    if value.magnitude < HALF_UNIT - TIE_BAND - error:
        return printed_near_edge(value, error)
    return printed_near_edge(value, TIE_BAND + error)


def overflow_uncertain(result):
    """True when an overflow at the store of xP or yP hangs on the last bits."""
    if result is None:
        return False
    for coordinate in ("xP", "yP"):
        total = result.unstored.get(coordinate)
        if total is not None and not total.is_infinite and \
                abs(total.magnitude - DOUBLE_EDGE) <= uncertainty(result.stored, coordinate):
            return True
    return False


def loosely_equal(name, model, program, stored):
    """Transcendental results: within far more than their last-bit differences
    can explain, so that only a wrong formula shows."""
    if model.is_infinite or program.is_infinite:
        return model == program
    if name in ("dXAP", "dYAP"):
        bound = stored["distAP"].magnitude / 10 ** 12
    elif name in ("xP", "yP"):
        bound = uncertainty(stored, name) * 100
    else:
        bound = max(model.magnitude, Fraction(1)) / 10 ** 12
    return abs(model.value() - program.value()) <= bound + 4 * DOUBLE.smallest_denormal


def parse_compute_output(output):
    """(kind or None, hex text or None for each field, printed fields or None)."""
    parts = output.split(" ", 21)
    if len(parts) < 21:
        return None
    kind = None if parts[0] == "ok" else parts[0]
    fields = {name: None if text == "-" else text for name, text in zip(FIELDS, parts[1:21])}
    return kind, fields, parts[21] if len(parts) > 21 else None


def decoded(fields):
    """The program's fields as values; a NaN, which no step may store, as None."""
    values = {}
    for name, text in fields.items():
        value = decode_double_bits(int(text, 16)) if text else None
        values[name] = None if value is NAN else value
    return values


def compare_fields(kind, stored, fields, stats):
    """Which stored doubles differ: those of + - × / and the square root bit
    for bit, the others beyond what their last bits can explain."""
    problems = []
    rational = RATIONAL + (() if "atanAB" in stored else ("bearingAB",))
    values = decoded(fields)
    for name in FIELDS:
        model = stored.get(name)
        if (model is None) != (fields[name] is None):
            if kind != "EInOutError":
                problems.append("%s stored: model %s, program %s" % (
                    name, model is not None, fields[name] is not None))
            continue
        if model is None:
            continue
        same = double_hex(model) == fields[name]
        if name not in rational:
            tally(stats, "%s bit-identical" % name, same)
        if not same and (name in rational or values[name] is None or
                         not loosely_equal(name, model, values[name], stored)):
            problems.append("%s: model %s, program %s" % (name, double_hex(model), fields[name]))
    return problems, values


# Allowances for a driver on an x87 that differs from a processor's in named
# ways, each counted as skipped with its reason (main's options).
ALLOWANCES = set()


def late_store(kind, program_kind, problems):
    """True when the fault is the model's and the program differs only in one
    field stored more: the one whose store an x87 that takes a trap at the
    next wait, not at the next x87 instruction, lets through first."""
    return ("traps-at-wait" in ALLOWANCES and kind is not None and program_kind == kind and
            len(problems) == 1 and problems[0].endswith("stored: model False, program True"))


def check_compute(texts, output, stats):
    kind, stored, result = model_survey(texts)
    parsed = parse_compute_output(output)
    if parsed is None:
        return "diff", "program: %s" % output
    program_kind, fields, printed = parsed
    if overflow_uncertain(result):
        # Whether the last store overflows hangs on the last bits: only the
        # doubles before it count.
        stored = {name: value for name, value in stored.items() if name not in ("xP", "yP")}
        fields = dict(fields, xP=None, yP=None)
        problems, _ = compare_fields(kind, stored, fields, stats)
        return ("diff", "\n  ".join(problems)) if problems else ("skip", "overflow edge")
    problems, values = compare_fields(kind, stored, fields, stats)
    if late_store(kind, program_kind, problems):
        return "skip", "trap taken at the next wait"
    if program_kind != kind:
        problems.append("fault: model %s, program %s" % (kind or "none", program_kind or "none"))
    if problems:
        return "diff", "\n  ".join(problems)
    if kind is not None:
        return "ok", None
    return check_printed(stored, values, printed)


def check_printed(stored, program_fields, printed):
    expected = "[%s] [%s]" % (field(stored["xP"], 7, 3), field(stored["yP"], 7, 3))
    near = [c for c in ("xP", "yP") if near_print_edge(stored, program_fields, c)]
    if near:
        return "skip", "printed near a tie"
    if printed == expected:
        return "ok", None
    return "diff", "printed: model %s, program %s" % (expected, printed)


def tally(stats, key, hit):
    total, hits = stats.get(key, (0, 0))
    stats[key] = (total + 1, hits + (1 if hit else 0))


def signaling_nan(bits):
    return (bits >> 52) & 0x7FF == 0x7FF and bits & (1 << 51) == 0 and bits & ((1 << 51) - 1)


def check_fixed(case, output):
    """Where double arguments pass through the x87 (the 32-bit x86 calling
    convention), a signaling NaN raises the invalid operation on its way."""
    if ("doubles-through-x87" in ALLOWANCES and output == "EInvalidOp" and
            signaling_nan(case[0])):
        return "skip", "signaling NaN through the x87"
    return exact_check(expect_fixed)(case, output)


CHECKS = {
    "parse": exact_check(expect_parse),
    "scale": exact_check(expect_scale),
    "store": exact_check(expect_store),
    "fixed": check_fixed,
}


def check(category, case, output, stats):
    if category == "acos":
        return check_inverse_cosine(case, output, stats)
    if category in ("survey", "extreme"):
        return check_compute(case, output, stats)
    return CHECKS[category](case, output)


def run_driver(driver, lines):
    data = ("\n".join(lines) + "\n").encode("latin-1")
    done = subprocess.run(shlex.split(driver), input=data, stdout=subprocess.PIPE, check=True)
    outputs = done.stdout.decode("latin-1").split("\r\n")
    if outputs and outputs[-1] == "":
        outputs.pop()
    if len(outputs) != len(lines):
        raise SystemExit("driver answered %d lines for %d cases" % (len(outputs), len(lines)))
    return outputs


TRAP_NAMES = ("EInvalidOp", "EZeroDivide", "EOverflow", "EStackCheck", "EInOutError")


def double_kind(text):
    if text in TRAP_NAMES:
        return "trap " + text
    value = decode_double_bits(int(text, 16))
    if value.is_infinite:
        return "infinity"
    if value.magnitude == 0:
        return "zero"
    return "denormal" if value.magnitude < Fraction(2) ** -1022 else "normal"


def extended_kind(text):
    if text in TRAP_NAMES:
        return "trap " + text
    value = decode_extended(text)
    if value.is_infinite:
        return "infinity"
    if value.magnitude == 0:
        return "zero"
    return "denormal" if value.magnitude < Fraction(2) ** -16382 else "normal"


def outcome(category, output):
    """What kind of result a case had, to show what the cases reached."""
    if category == "parse":
        parts = output.split(" ")
        if len(parts) == 1:
            return "trap " + output if output in TRAP_NAMES else "rejected"
        return "stored " + double_kind(parts[2])
    if category in ("scale", "acos"):
        return extended_kind(output)
    if category == "store":
        return double_kind(output)
    if category == "fixed":
        if output in TRAP_NAMES:
            return "trap " + output
        text = output[1:output.index("]")]
        if text in ("Nan", "+Inf", "-Inf"):
            return "special"
        return "exponent form" if "E" in text else "fixed notation"
    kind = output.split(" ", 1)[0]
    return "printed" if kind == "ok" else "trap " + kind


def describe(category, case):
    if category == "parse":
        return "text %r" % case
    if category == "fixed":
        bits, width, decimals = case
        return "double %016X, width %d, decimals %d" % (bits, width, decimals)
    if category in ("survey", "extreme"):
        return "inputs " + " ".join(case)
    return "case %r" % (case,)


def recorded_answers(path):
    """The answers a driver gave elsewhere to the cases of --print-cases, one
    line each, taken in the order of the cases."""
    with open(path, "rb") as file:
        outputs = iter(file.read().decode("latin-1").split("\r\n"))

    def answer(lines):
        taken = list(itertools.islice(outputs, len(lines)))
        if len(taken) != len(lines):
            raise SystemExit("%s holds fewer answers than there are cases" % path)
        return taken
    return answer


def generated_cases(seed, count):
    """(category, [(line, case)...]) for each category, the same for the same
    seed and count."""
    import random
    for name, share, generator in CATEGORIES:
        rng = random.Random("%d/%s" % (seed, name))
        yield name, list(generator(rng, max(1, round(count * share))))


def run_category(answer, driver, name, pending, totals, stats, outcomes):
    counts = totals.setdefault(name, {"cases": 0, "ok": 0, "diff": 0})
    for start in range(0, len(pending), BATCH):
        batch = pending[start:start + BATCH]
        outputs = answer([line for line, _ in batch])
        for (line, case), output in zip(batch, outputs):
            counts["cases"] += 1
            reached = outcomes.setdefault(name, {})
            kind = outcome(name, output) if output != "?" else "?"
            reached[kind] = reached.get(kind, 0) + 1
            status, detail = check(name, case, output, stats)
            if status == "skip":
                key = "skipped (%s)" % detail
                counts[key] = counts.get(key, 0) + 1
                continue
            counts[status] += 1
            if status == "diff":
                print("DIFFERENCE [%s] %s\n  replay: echo '%s' | %s\n  %s" % (
                    name, describe(name, case), line, driver, detail))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--driver", help="the command that starts the driver; with --answers, "
                        "only its name in the report")
    parser.add_argument("--cases", type=int, default=100000)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--print-cases", action="store_true",
                        help="print the cases, one a line, and check nothing")
    parser.add_argument("--answers", help="a file of the driver's answers to --print-cases")
    parser.add_argument("--allow", action="append", default=[],
                        choices=("traps-at-wait", "doubles-through-x87"),
                        help="traps-at-wait: the x87 takes a trap at the next wait, not at the "
                        "next x87 instruction (an emulator); doubles-through-x87: double "
                        "arguments pass through the x87 (32-bit x86)")
    args = parser.parse_args()
    ALLOWANCES.update(args.allow)
    seed = args.seed if args.seed is not None else int.from_bytes(os.urandom(4), "little")
    if args.print_cases:
        for _, pending in generated_cases(seed, args.cases):
            sys.stdout.buffer.write("".join(line + "\n" for line, _ in pending).encode("latin-1"))
        return 0
    if args.driver is None:
        parser.error("--driver is needed unless --print-cases is given")
    print("differential run: seed %d, %d cases" % (seed, args.cases), flush=True)

    if args.answers is not None:
        answer = recorded_answers(args.answers)
    else:
        def answer(lines):
            return run_driver(args.driver, lines)
    started = time.monotonic()
    totals, stats, outcomes = {}, {}, {}
    for name, pending in generated_cases(seed, args.cases):
        run_category(answer, args.driver, name, pending, totals, stats, outcomes)
    report(totals, stats, outcomes, seed, time.monotonic() - started)
    return 1 if any(c["diff"] for c in totals.values()) else 0


def report(totals, stats, outcomes, seed, seconds):
    print()
    for name, counts in totals.items():
        skipped = ", ".join("%s %d" % (k, v) for k, v in counts.items() if k.startswith("skipped"))
        print("%-8s %7d cases, %7d agree, %d differ%s" % (
            name, counts["cases"], counts["ok"], counts["diff"],
            (", " + skipped) if skipped else ""))
        reached = sorted(outcomes.get(name, {}).items(), key=lambda item: -item[1])
        print("         reached: " + ", ".join("%s %d" % item for item in reached))
    print("last-bit agreement of what passes through the transcendentals (informational):")
    for key, (total, hits) in sorted(stats.items()):
        print("  %-28s %d of %d" % (key, hits, total))
    total = sum(c["cases"] for c in totals.values())
    agree = sum(c["ok"] for c in totals.values())
    differ = sum(c["diff"] for c in totals.values())
    print("seed %d, %d cases, %d differences, %.1f s" % (seed, total, differ, seconds))
    skipped = total - agree - differ
    print("differential: %d passed, %d failed, %d skipped" % (agree, differ, skipped))


if __name__ == "__main__":
    sys.exit(main())
