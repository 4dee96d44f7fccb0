"""The exact model checked against the program's documented examples, so that
a difference found later points at the program and not at the model.

Run: python3 tests/model/test_model.py
"""

import os
import sys
import unittest
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from extended import (DOUBLE, EXTENDED, INVALID, NAN, OVERFLOW, ZERO_DIVIDE, Real,
                      Trap, add, decode_double_bits, decode_extended, divide,
                      double_hex, encode_double, exact, extended_hex, round_to,
                      square_root, store_double, ulp)
from fixed_point import field, number_text
from intersection import GONS_PER_RADIAN, INPUTS, RADIANS_PER_GON, compute
from number_entry import LARGE, MEDIUM, SMALL, parse_real, scale_by_power_of_ten


def read(text):
    """A typed value as the program stores it: parsed, then rounded to double."""
    position, value = parse_real(text.encode("latin-1"))
    assert position == 0, text
    return store_double(value)


def survey(*texts):
    return compute(dict(zip(INPUTS, (read(t) for t in texts))))


def result_lines(result):
    return ("X = " + field(result.stored["xP"], 7, 3) + "m",
            "Y = " + field(result.stored["yP"], 7, 3) + "m")


def gons(value):
    return number_text(value, 0, 6)


class RoundingTest(unittest.TestCase):
    def test_ties_go_to_even_significand(self):
        one = Fraction(1)
        half_ulp = Fraction(1, 2 ** 64)
        self.assertEqual(round_to(EXTENDED, one + half_ulp).magnitude, one)
        self.assertEqual(round_to(EXTENDED, one + 3 * half_ulp).magnitude, one + 4 * half_ulp)

    def test_tiny_results_become_denormals_then_zero(self):
        smallest = EXTENDED.smallest_denormal
        self.assertEqual(smallest, Fraction(1, 2 ** 16445))
        self.assertEqual(round_to(EXTENDED, smallest * Fraction(3, 2)).magnitude, 2 * smallest)
        self.assertEqual(round_to(EXTENDED, smallest / 2).magnitude, 0)
        self.assertTrue(round_to(EXTENDED, -smallest / 3).negative)

    def test_overflow_is_judged_after_rounding(self):
        largest = EXTENDED.largest
        unit = ulp(EXTENDED, largest)
        self.assertEqual(round_to(EXTENDED, largest + unit / 3).magnitude, largest)
        with self.assertRaises(Trap) as caught:
            round_to(EXTENDED, largest + unit / 2)
        self.assertEqual(caught.exception.kind, OVERFLOW)

    def test_store_overflows_only_for_finite_values(self):
        self.assertEqual(store_double(Real(True, None)), Real(True, None))
        edge = DOUBLE.largest + ulp(DOUBLE, DOUBLE.largest) / 2
        with self.assertRaises(Trap):
            store_double(Real(False, edge))
        below = edge - ulp(EXTENDED, edge)
        self.assertEqual(store_double(Real(False, below)).magnitude, DOUBLE.largest)

    def test_square_root_is_correctly_rounded(self):
        two = square_root(exact(2)).magnitude
        self.assertLess(abs(two * two - 2), 2 * two * ulp(EXTENDED, two) / 2)
        self.assertEqual(square_root(exact(Fraction(9, 4))).magnitude, Fraction(3, 2))
        self.assertEqual(square_root(Real(True, Fraction(0))), Real(True, Fraction(0)))
        with self.assertRaises(Trap):
            square_root(exact(-1))

    def test_division_faults(self):
        for a, b, kind in ((exact(1), exact(0), ZERO_DIVIDE), (exact(0), exact(0), INVALID),
                           (Real(False, None), Real(True, None), INVALID)):
            with self.assertRaises(Trap) as caught:
                divide(a, b)
            self.assertEqual(caught.exception.kind, kind)
        self.assertEqual(divide(Real(False, None), exact(0)), Real(False, None))

    def test_exact_cancellation_gives_positive_zero(self):
        self.assertEqual(add(exact(5), exact(-5)), Real(False, Fraction(0)))
        self.assertEqual(add(Real(True, Fraction(0)), Real(True, Fraction(0))),
                         Real(True, Fraction(0)))

    def test_bit_patterns_round_trip(self):
        for bits in (0, 1, 0x8000000000000000, 0x000FFFFFFFFFFFFF, 0x0010000000000000,
                     0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, 0x3FF0000000000000):
            self.assertEqual(encode_double(decode_double_bits(bits)), bits)
        self.assertIs(decode_double_bits(0x7FF8000000000000), NAN)
        for text in ("3FFF8000000000000000", "00000000000000000001", "7FFEFFFFFFFFFFFFFFFF",
                     "FFFF8000000000000000", "80000000000000000000"):
            self.assertEqual(extended_hex(decode_extended(text)), text)
        self.assertEqual(double_hex(exact(1)), "3FF0000000000000")


class PowerTableTest(unittest.TestCase):
    def test_entries_up_to_ten_to_the_27_are_exact(self):
        for k in range(28):
            self.assertEqual(SMALL[k].magnitude, 10 ** k)
        self.assertNotEqual(SMALL[28].magnitude, 10 ** 28)

    def test_every_entry_is_the_nearest_extended(self):
        for power, entry in ([(k, SMALL[k]) for k in range(32)] +
                             [(32 * k, MEDIUM[k]) for k in range(1, 16)] +
                             [(512 * k, LARGE[k]) for k in range(1, 10)]):
            self.assertLessEqual(abs(entry.magnitude - Fraction(10) ** power),
                                 ulp(EXTENDED, entry.magnitude) / 2)

    def test_saturation_and_the_overflow_trap(self):
        self.assertEqual(scale_by_power_of_ten(exact(0), 5120), Real(False, None))
        self.assertEqual(scale_by_power_of_ten(exact(-7), -5120), Real(False, Fraction(0)))
        self.assertEqual(scale_by_power_of_ten(exact(1), 2).magnitude, 100)
        self.assertEqual(scale_by_power_of_ten(exact(1), -1),
                         round_to(EXTENDED, Fraction(1, 10)))
        with self.assertRaises(Trap):
            scale_by_power_of_ten(exact(1), 4933)


class NumberEntryTest(unittest.TestCase):
    def test_accepted_texts(self):
        for text, expected in (("12.5", Fraction(25, 2)), ("-3.25E2", -325), ("+1e+2", 100),
                               ("1e0005", 100000), ("00012", 12), (".5", Fraction(1, 2)),
                               ("5.", 5), ("5.e3", 5000), ("  12.5", Fraction(25, 2))):
            position, value = parse_real(text.encode())
            self.assertEqual((position, value.value()), (0, Fraction(expected)), text)

    def test_empty_mantissas_give_signed_zero(self):
        for text, negative in ((".", False), ("e5", False), ("+.e-3", False),
                               ("-.", True), ("-0", True), ("-1e-5120", True),
                               ("1e-5120", False)):
            self.assertEqual(parse_real(text.encode()), (0, Real(negative, Fraction(0))), text)

    def test_saturation_to_infinity(self):
        for text, negative in (("1e5120", False), ("0e5120", False), ("-1e5120", True)):
            self.assertEqual(parse_real(text.encode()), (0, Real(negative, None)), text)

    def test_rejected_texts_and_their_positions(self):
        for text, position in (("12,5", 3), ("1e", 3), ("", 1), ("12.5abc", 5), ("1.2.3", 4),
                               ("1e+", 4), ("1e.5", 3), ("1e5.2", 4), ("1ee5", 3), ("5-", 2),
                               ("--5", 2), ("+-5", 2), ("-", 2), ("+", 2), ("0x1A", 2),
                               ("$1A", 1), ("1d5", 2), ("inf", 1), ("nan", 1),
                               ("12\xa0", 3), ("12.5 ", 5)):
            self.assertEqual(parse_real(text.encode("latin-1")), (position, None), text)

    def test_overflow_inside_the_conversion(self):
        for text in ("1e4933", "1e5119"):
            with self.assertRaises(Trap) as caught:
                parse_real(text.encode())
            self.assertEqual(caught.exception.kind, OVERFLOW)

    def test_values_beyond_the_double_range_fault_only_at_the_store(self):
        for text in ("1e309", "1e400"):
            position, value = parse_real(text.encode())
            self.assertEqual(position, 0)
            with self.assertRaises(Trap):
                store_double(value)
        self.assertEqual(read("1e-400"), Real(False, Fraction(0)))

    def test_two_roundings_can_miss_the_nearest_double(self):
        position, value = parse_real(b"58927.283367")
        stored = store_double(value).magnitude
        nearest = round_to(DOUBLE, Fraction("58927.283367")).magnitude
        step = ulp(DOUBLE, nearest)
        self.assertEqual(value.magnitude, stored + step / 2)  # an exact tie
        self.assertEqual(stored, nearest - step)
        self.assertEqual(number_text(store_double(value), 0, 12)[:18], "58927.283366999996")


LARGEST_BELOW_2_120 = Real(False, Fraction(2) ** 120 - Fraction(2) ** 67)
WRITE_FIXED_TABLE = (
    ("1234.5678", 7, 3, "1234.568"), ("0.5", 7, 3, "  0.500"), ("0", 7, 3, "  0.000"),
    ("-0.0004", 7, 3, " -0.000"), ("-0", 7, 3, " -0.000"), ("9.9996", 7, 3, " 10.000"),
    ("-999.9995", 7, 3, "-1000.000"), ("0.0625", 7, 3, "  0.063"), ("0.0045", 7, 3, "  0.005"),
    ("9.9995", 7, 3, "  9.999"), ("1.0005", 7, 3, "  1.000"), ("2000.0145", 7, 3, "2000.015"),
    ("2.5", 7, 0, "      3"), ("-2.5", 7, 0, "     -3"), ("-0.4", 7, 0, "     -0"),
    ("1e35", 7, 3, "99999999999999996900000000000000000.000"),
    ("1e36", 7, 3, "1000000000000000042000000000000000000.000"),
    (LARGEST_BELOW_2_120, 7, 3, "1329227995784915725000000000000000000.000"),
    (Real(False, Fraction(2) ** 120), 7, 3, " 1.3E+0036"), ("1e40", 7, 3, " 1.0E+0040"),
    ("-1e40", 7, 3, "-1.0E+0040"), (Real(False, DOUBLE.largest), 7, 3, " 1.8E+0308"),
    (NAN, 7, 3, "    Nan"), (Real(False, None), 7, 3, "   +Inf"),
    (Real(True, None), 7, 3, "   -Inf"), ("1234.5678", 12, -1, " 1.235E+0003"),
    ("-1234.5678", 12, -1, "-1.235E+0003"), ("0", 12, -1, " 0.000E+0000"),
    ("1.2345e-4", 12, -1, " 1.234E-0004"), ("1234.5678", 7, -1, " 1.2E+0003"),
    ("1234.5678", 30, -1, "     1.23456780000000003E+0003"),
    ("12.5", 10, -1, " 1.2E+0001"), ("12.96", 10, -1, " 1.3E+0001"),
)


class FixedPointTest(unittest.TestCase):
    def test_documented_fields(self):
        for value, width, decimals, expected in WRITE_FIXED_TABLE:
            double = read(value) if isinstance(value, str) else value
            self.assertEqual(field(double, width, decimals), expected, (value, width, decimals))

    def test_wide_fields_and_many_decimals(self):
        self.assertEqual(field(read("1234.5678"), 300, 3), " " * 292 + "1234.568")
        self.assertEqual(field(read("1.5"), 10, 250), "1.5" + "0" * 215)
        longest = number_text(Real(True, LARGEST_BELOW_2_120.magnitude), 7, 216)
        self.assertEqual(len(longest), 255)
        self.assertEqual(number_text(Real(True, LARGEST_BELOW_2_120.magnitude), 7, 999), longest)


def read_worked_examples():
    """The worked examples from tests/data/worked_examples.tsv: the typed
    values, the angles in gons, the direction A->P as first stored (None
    when it needs no lifting) and the two result lines."""
    path = os.path.join(os.path.dirname(__file__), "..", "data", "worked_examples.tsv")
    examples = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            first_ap = None if fields[9] == "-" else fields[9]
            examples.append((tuple(fields[:6]), fields[6], fields[7], fields[8], first_ap,
                             (fields[10], fields[11])))
    return examples


WORKED_EXAMPLES = read_worked_examples()


class IntersectionTest(unittest.TestCase):
    def test_constants(self):
        self.assertLessEqual(abs(GONS_PER_RADIAN.magnitude - Fraction("63.661977236758134305")),
                             Fraction(1, 2 * 10 ** 18))
        self.assertLessEqual(abs(RADIANS_PER_GON.magnitude - Fraction("0.015707963267948966192")),
                             Fraction(1, 2 * 10 ** 21))

    def test_worked_examples(self):
        for texts, bearing_ab, angle_a, bearing_ap, first_ap, lines in WORKED_EXAMPLES:
            result = survey(*texts)
            self.assertIsNone(result.trap, texts)
            self.assertEqual(gons(result.stored["bearingAB"]), bearing_ab, texts)
            self.assertEqual(gons(result.stored["angleA"]), angle_a, texts)
            self.assertEqual(gons(result.stored["bearingAP"]), bearing_ap, texts)
            first = [v for name, v in result.history if name == "bearingAP"][0]
            self.assertEqual(gons(first), first_ap or bearing_ap, texts)
            self.assertEqual(result_lines(result), lines, texts)

    def test_printed_points(self):
        for texts, lines in (
                (("100", "100", "180", "100", "50.5", "60.25"), ("X = 133.251m", "Y =  61.992m")),
                (("0", "0", "100", "0", "60", "80"), ("X =  36.000m", "Y = -48.000m")),
                (("0", "0", "100", "0", "-60", "80"), ("X =  36.000m", "Y =  48.000m")),
                (("0", "0", "100", "0", "60", "-80"), ("X =  36.000m", "Y = -48.000m")),
                (("0", "0", "10", "0", "4", "6"), ("X =   4.000m", "Y =   0.000m")),
                (("0", "0", "2.3", "0", "1.7", "0.6"), ("X =   1.700m", "Y =   0.000m"))):
            result = survey(*texts)
            self.assertIsNone(result.trap, texts)
            self.assertEqual(result_lines(result), lines, texts)

    def test_normalised_direction_on_the_x_axis(self):
        result = survey("100", "100", "180", "100", "50.5", "60.25")
        first = [v for name, v in result.history if name == "bearingAP"][0]
        self.assertEqual(gons(first), "-54.243407")
        self.assertEqual(gons(result.stored["bearingAP"]), "345.756593")

    def test_exact_cosines_on_the_segment(self):
        result = survey("0", "0", "10", "0", "4", "6")
        self.assertEqual([result.stored[n].value() for n in ("cosP", "cosA", "cosB")], [-1, 1, 1])

    def test_a_cosine_rounded_beyond_minus_one(self):
        result = survey("0", "0", "7.9", "0", "2.9", "5")
        self.assertEqual(result.trap, INVALID)
        self.assertEqual(result.stored["cosP"].value(), -(1 + Fraction(1, 2 ** 52)))
        self.assertEqual(result.history[-1][0], "cosP")
        result = survey("0", "0", "2.3", "0", "1.7", "0.6")
        for name in ("cosP", "cosA", "cosB"):
            self.assertLessEqual(abs(result.stored[name].value()), 1)

    def test_faults(self):
        for texts, kind, last in (
                (("5", "5", "5", "5", "1", "1"), INVALID, "distAB"),
                (("0", "0", "0", "0", "0", "0"), INVALID, "distAB"),
                (("0", "0", "100", "0", "30", "40"), INVALID, "cosP"),
                (("0", "0", "100", "0", "50", "0"), ZERO_DIVIDE, "bearingAB"),
                (("0", "0", "100", "0", "100", "0"), INVALID, "bearingAB"),
                (("0", "0", "100", "0", "0", "100"), INVALID, "bearingAB"),
                (("-1e308", "0", "1e308", "0", "1", "1"), OVERFLOW, None),
                (("1e5120", "0", "0", "0", "1", "1"), INVALID, "cosP")):
            result = survey(*texts)
            self.assertEqual(result.trap, kind, texts)
            stored = [name for name, _ in result.history]
            self.assertEqual(stored[-1] if stored else None, last, texts)
        self.assertEqual(survey("0", "0", "100", "0", "30", "40").stored["cosP"].value(),
                         Fraction(-25, 8))

    def test_infinite_inputs_never_print(self):
        for texts in (("0", "0", "1e5120", "5", "1", "1"), ("0", "0", "3", "4", "-1e5120", "1"),
                      ("0", "0", "3", "4", "5", "1e5120"), ("0", "-1e5120", "3", "4", "5", "5")):
            self.assertEqual(survey(*texts).trap, INVALID, texts)


if __name__ == "__main__":
    unittest.main()
