"""Case generators for the differential run: each yields driver lines for one
category, drawn from a seeded random.Random so that a run can be replayed.

The generators only choose inputs. Python floats and math appear here only
to place random triangles; every expected result comes from the exact model.
"""

import math
from fractions import Fraction

from extended import (DOUBLE, EXTENDED, Real, decode_double_bits, double_hex,
                      encode_double, extended_hex, floor_log2, round_to)

# Powers of ten where the scaling changes tables or leaves the ranges.
EDGE_POWERS = (0, 1, 17, 18, 19, 27, 28, 31, 32, 33, 63, 64, 480, 481, 511, 512, 513, 1023,
               1024, 4607, 4608, 4609, 4931, 4932, 4933, 4950, 4951, 4966, 4967, 5119,
               5120, 5121)


# Inputs in both formats.

def random_double(rng):
    """A double from anywhere in the range, denormals included (no NaN)."""
    while True:
        bits = rng.getrandbits(64)
        if (bits >> 52) & 0x7FF != 0x7FF:
            return decode_double_bits(bits)


def double_with_exponent(rng, low, high):
    e = rng.randint(low, high)
    return round_to(DOUBLE, Fraction(rng.getrandbits(53) | 1 << 52) * Fraction(2) ** (e - 52))


def extended_value(significand, exponent, negative=False):
    """significand (64 bits, top bit set) × 2^(exponent − 63), made an
    extended value (a denormal below the normal range)."""
    q = Fraction(significand) * Fraction(2) ** (exponent - 63)
    return round_to(EXTENDED, -q if negative else q)


def random_extended(rng, low=-16382, high=16383):
    return extended_value(rng.getrandbits(63) | 1 << 63, rng.randint(low, high),
                          rng.random() < 0.5)


def nearest_double(q):
    return round_to(DOUBLE, q)


def double_neighbour(d, steps):
    """The double `steps` units away from the finite d, toward +infinity for
    positive steps; None beyond the finite range."""
    bits = encode_double(d)
    value = bits & ~(1 << 63)
    signed = -value if bits >> 63 else value
    signed += steps
    if abs(signed) >= 0x7FF0000000000000:
        return None
    return decode_double_bits(abs(signed) | (1 << 63 if signed < 0 else 0))


# Number texts.

def digits_of(n):
    return str(n)  # integers only: no floating-point formatting anywhere


def decimal_text(q, significant, rng):
    """A text for the positive rational q with `significant` digits, truncated,
    rounded up, or one unit off, in exponent form."""
    power = 0
    while Fraction(10) ** power > q:
        power -= 1
    while Fraction(10) ** (power + 1) <= q:
        power += 1
    scaled = q * Fraction(10) ** (significant - 1 - power)
    units = scaled.numerator // scaled.denominator + rng.choice((0, 0, 1, -1))
    if units <= 0:
        units = 1
    return digits_of(units) + "e" + digits_of(power - significant + 1)


def random_digits(rng, count, leading_zeros=False):
    if count == 0:
        return ""
    first = "0123456789" if leading_zeros else "123456789"
    return rng.choice(first) + "".join(rng.choice("0123456789") for _ in range(count - 1))


def digit_count(rng):
    return rng.choice((0, 1, 1, 2, 3, 5, 8, 15, 17, 18, 19, 20, 21, 25, 30, 40, rng.randint(0, 60)))


def exponent_text(rng, value):
    """The exponent part for the integer `value`, with any letter, sign and
    leading zeros."""
    letter = rng.choice("eE")
    sign = "-" if value < 0 else rng.choice(("", "+"))
    zeros = "0" * rng.choice((0, 0, 0, 1, 3))
    return letter + sign + zeros + digits_of(abs(value))


def valid_token(rng):
    sign = rng.choice(("", "", "-", "+"))
    whole = random_digits(rng, digit_count(rng), rng.random() < 0.2)
    point = rng.random() < 0.6
    fraction = random_digits(rng, digit_count(rng), True) if point else ""
    text = sign + whole + ("." + fraction if point else "")
    if rng.random() < 0.5:
        text += exponent_text(rng, exponent_for(rng, len(fraction)))
    return text


def exponent_for(rng, fraction_digits):
    """An exponent whose sum with the fraction count lands near an edge."""
    kind = rng.random()
    if kind < 0.5:
        return rng.choice((1, -1)) * rng.choice(EDGE_POWERS) + rng.randint(-2, 2) + fraction_digits
    if kind < 0.7:
        return rng.randint(-400, 400)
    if kind < 0.85:
        return rng.choice((1, -1)) * rng.choice((2147483647, 2147483648, 2147483649,
                                                 4294967296, 99999999999, 10 ** 12,
                                                 rng.randint(5120, 10 ** 11)))
    return rng.randint(-5200, 5200)


def tie_token(rng):
    """Text for a value near the midpoint of two neighbouring doubles, the
    case where rounding first to extended and then to double can miss."""
    d = double_with_exponent(rng, *rng.choice(((-1074, -1000), (-60, 60), (0, 30), (900, 1023))))
    upper = double_neighbour(d, 1)
    if d.magnitude == 0 or upper is None:
        return "1"
    midpoint = (d.magnitude + upper.magnitude) / 2
    return decimal_text(midpoint, rng.choice((17, 18, 19, 19, 20, 21, 25, 30)), rng)


BAD_BYTES = ",.eE+-xXdD$ \t" + "".join(chr(c) for c in (1, 0x7F, 0xA0, 0xE9, 0xFF))


def rejected_token(rng):
    text = valid_token(rng) or "1"
    at = rng.randint(0, len(text))
    kind = rng.random()
    if kind < 0.5:
        text = text[:at] + rng.choice(BAD_BYTES) + text[at:]
    elif kind < 0.8:
        text = text[:at] + rng.choice(BAD_BYTES) + text[at + 1:]
    else:
        text = text + rng.choice(("e", "E+", "e-", ".", "..", "e1.5", "ee5", "-"))
    return text


SHAPES = ("", "+", "-", ".", "-.", "+.", "e5", "+.e-3", "-0", "0", "1e", "1e+", "1e-",
          "inf", "nan", "0x1A", "1d5", "  1", " ", "  ", "1 ", "1e5120", "-1e5120",
          "0e5120", "1e-5120", "-1e-5120", "1e4933", "1e4932", "1e-4951", "1e-4950",
          "1e309", "1e308", "1.7976931348623157e308", "1.7976931348623158e308",
          "1.797693134862315807e308", "1.797693134862315808e308", "4.9406564584124654e-324",
          "2.4703282292062327e-324", "2.4703282292062328e-324", "58927.283367",
          "18446744073709551615", "18446744073709551616", "9999999999999999999",
          "99999999999999999999", "1" + "0" * 63, "." + "0" * 62 + "1",
          "1.18973149535723176502e4932", "1.18973149535723176508e4932", "3.64519953188247460253e-4951",
          "1.82259976594123730126e-4951")


def short_token(rng):
    """Text at the borders of the integer path of number entry: 18 to 21
    digits in all, and powers of ten (the exponent less the decimals) around
    ±19, where it gives way to the extended arithmetic."""
    digits = rng.choice((rng.randint(1, 12), 18, 19, 19, 20, 21))
    mantissa = random_digits(rng, digits, rng.random() < 0.2)
    if rng.random() < 0.2:
        mantissa = "9" * digits
    at = rng.randint(0, digits)
    text = mantissa[:at] + "." + mantissa[at:] if rng.random() < 0.7 else mantissa
    decimals = digits - at if "." in text else 0
    power = rng.choice((rng.randint(-21, 21), -19, -20, 19, 20, 0))
    if rng.random() < 0.6 or power + decimals != 0:
        text += exponent_text(rng, power + decimals)
    return rng.choice(("", "", "-", "+")) + text


def parse_token(rng):
    kind = rng.random()
    if kind < 0.05:
        text = rng.choice(SHAPES)
    elif kind < 0.2:
        text = short_token(rng)
    elif kind < 0.55:
        text = valid_token(rng)
    elif kind < 0.75:
        text = tie_token(rng)
    else:
        text = rejected_token(rng)
    if rng.random() < 0.03:
        text = " " * rng.randint(1, 3) + text
    return text.encode("latin-1")[:64]


def parse_lines(rng, count):
    for _ in range(count):
        text = parse_token(rng)
        yield "P " + text.hex().upper(), text


# ScaleByPowerOfTen.

def scale_operand(rng):
    kind = rng.random()
    if kind < 0.3:
        return Real(False, Fraction(int(random_digits(rng, rng.randint(1, 19)))))
    if kind < 0.5:
        return random_extended(rng, -40, 70)
    if kind < 0.8:
        return random_extended(rng)
    if kind < 0.9:
        edge = rng.choice((-16382, 16383, -16300, 16300))
        return extended_value(rng.getrandbits(64) | 1 << 63, edge + rng.randint(-60, 0))
    if kind < 0.95:
        units = rng.randint(1, 2 ** 40)
        return Real(rng.random() < 0.5, units * EXTENDED.smallest_denormal)
    return Real(rng.random() < 0.5, Fraction(0))


def scale_power(rng):
    kind = rng.random()
    if kind < 0.6:
        return rng.choice((1, -1)) * rng.choice(EDGE_POWERS) + rng.randint(-1, 1)
    if kind < 0.95:
        return rng.randint(-5200, 5200)
    return rng.choice((-2 ** 31, 2 ** 31 - 1, -2 ** 31 + 1, 10 ** 9, -10 ** 9))


def scale_lines(rng, count):
    for _ in range(count):
        v = scale_operand(rng)
        n = scale_power(rng)
        yield "S %s %d" % (extended_hex(v), n), (v, n)


# The store into a double.

def near_double_tie(rng):
    """An extended value within a few extended units of a double's midpoint,
    or of a double itself."""
    d = random_double(rng)
    while d.magnitude == 0:
        d = random_double(rng)
    q = d.magnitude
    step = Fraction(2) ** (max(floor_log2(q), EXTENDED.emin) - 63)
    half_double = Fraction(2) ** (max(floor_log2(q), DOUBLE.emin) - 53)
    offset = rng.choice((0, half_double, -half_double)) + rng.randint(-3, 3) * step
    value = q + offset
    if value <= 0:
        value = q
    return round_to(EXTENDED, value if not d.negative else -value)


def store_operand(rng):
    kind = rng.random()
    if kind < 0.6:
        return near_double_tie(rng)
    if kind < 0.7:  # the overflow edge
        edge = DOUBLE.largest + Fraction(2) ** 970
        return Real(rng.random() < 0.5, edge + rng.randint(-4, 4) * Fraction(2) ** 960)
    if kind < 0.8:  # the underflow edge and the denormals
        q = Fraction(rng.randint(1, 5), 4) * DOUBLE.smallest_denormal
        q *= Fraction(2) ** rng.randint(0, 60)
        return round_to(EXTENDED, q + rng.randint(-2, 2) * Fraction(2) ** (floor_log2(q) - 63))
    if kind < 0.95:
        return random_extended(rng, -1200, 1200)
    return rng.choice((Real(False, None), Real(True, None), Real(True, Fraction(0)),
                       random_extended(rng)))


def store_lines(rng, count):
    for _ in range(count):
        v = store_operand(rng)
        yield "D " + extended_hex(v), v


# InverseCosine.

def cosine_operand(rng):
    kind = rng.random()
    one = Fraction(1)
    if kind < 0.4:
        return round_to(EXTENDED, Fraction(rng.randint(-2 ** 62, 2 ** 62), 2 ** 62))
    if kind < 0.7:  # next to ±1, inside and outside
        q = one + rng.randint(-2 ** rng.randint(0, 20), 2) * Fraction(1, 2 ** 64)
        return round_to(EXTENDED, q if rng.random() < 0.5 else -q)
    if kind < 0.9:
        return random_extended(rng, -80, -1)
    return rng.choice((Real(False, Fraction(0)), Real(True, Fraction(0)), Real(False, None),
                       Real(True, None), Real(True, one), Real(False, one)))


def cosine_lines(rng, count):
    for _ in range(count):
        v = cosine_operand(rng)
        yield "I " + extended_hex(v), v


# WriteFixed.

def fixed_value(rng):
    """The bit pattern of a double to write."""
    kind = rng.random()
    if kind < 0.03:
        return rng.choice((0x7FF8000000000000, 0xFFF0000000000001, 0x7FF0000000000000,
                           0xFFF0000000000000, 0x8000000000000000, 0))
    if kind < 0.25:
        return encode_double(random_double(rng))
    if kind < 0.3:  # powers of ten and their neighbours
        d = nearest_double(Fraction(10) ** rng.randint(-330, 308))
    elif kind < 0.4:  # survey magnitudes, and ties of up to 6 decimals
        unit = Fraction(1, 10 ** rng.randint(0, 6))
        whole = rng.randint(0, 10 ** rng.randint(1, 10))
        d = nearest_double((whole + rng.choice((Fraction(1, 2), Fraction(0)))) * unit)
    elif kind < 0.75:  # ties of 0 and of 3 decimals
        unit = Fraction(1, 1000) if rng.random() < 0.7 else Fraction(1)
        whole = rng.randint(0, 10 ** rng.randint(0, 10))
        d = nearest_double((whole + Fraction(1, 2)) * unit)
    elif kind < 0.85:
        d = double_with_exponent(rng, -30, 130)
    else:  # the scaling and the fixed-notation edges
        d = nearest_double(rng.choice((Fraction(10), Fraction(16), Fraction(8), Fraction(1),
                                       Fraction(10) ** 35, Fraction(10) ** 36, Fraction(2) ** 120,
                                       Fraction(99995, 10000), Fraction(999995, 1000))))
    if d.magnitude != 0:
        d = double_neighbour(d, rng.choice((0, 0, 0, 1, -1, 2, -2, 3, -3))) or d
    return encode_double(Real(rng.random() < 0.3, d.magnitude))


# Widths and decimals at the ends of their 32-bit range; the widest fields
# are left out, since the driver writes every space of them.
EXTREME_WIDTHS = (-2 ** 31, -2 ** 31 + 1, -2 ** 31 + 7, -2 ** 31 + 8, -2 ** 31 + 9, -100000, 100000)
EXTREME_DECIMALS = (-2 ** 31, -2 ** 31 + 1, -1000, 1000, 2 ** 31 - 1)


def fixed_width(rng):
    if rng.random() < 0.005:
        return rng.choice(EXTREME_WIDTHS)
    return rng.choice((rng.randint(-1, 300), rng.randint(-1, 30), 7, 12, 0, -1, 255, 256))


def fixed_decimals(rng):
    if rng.random() < 0.005:
        return rng.choice(EXTREME_DECIMALS)
    return rng.choice((rng.randint(-1, 250), rng.randint(-1, 20), 3, 3, 0, -1, 216, 217))


def fixed_lines(rng, count):
    """Every width from -1 to 300 and every number of decimals from -1 to 250
    comes once in order, the rest at random."""
    for i in range(count):
        bits = fixed_value(rng)
        width = i - 1 if i < 302 else fixed_width(rng)
        decimals = i - 303 if 302 <= i < 554 else fixed_decimals(rng)
        yield "W %016X %d %d" % (bits, width, decimals), (bits, width, decimals)


# Triangles at survey scale.

def millimetres(value):
    """A length or coordinate in whole millimetres as typed text."""
    mm = round(value * 1000)
    sign = "-" if mm < 0 else ""
    whole, part = divmod(abs(mm), 1000)
    return sign + digits_of(whole) + "." + digits_of(part).rjust(3, "0")


def length_text(value, rng):
    """A length with 1 to 4 decimals, now and then a negative one."""
    decimals = rng.choice((1, 2, 3, 3, 3, 4))
    units = round(abs(value) * 10 ** decimals)
    whole, part = divmod(units, 10 ** decimals)
    sign = "-" if rng.random() < 0.03 else ""
    return sign + digits_of(whole) + "." + digits_of(part).rjust(decimals, "0")


def log_uniform(rng, low, high):
    return math.exp(rng.uniform(math.log(low), math.log(high)))


def survey_texts(rng):
    xa = rng.uniform(-1e7, 1e7) if rng.random() < 0.7 else rng.uniform(-1e3, 1e3)
    ya = rng.uniform(-1e7, 1e7) if rng.random() < 0.7 else rng.uniform(-1e3, 1e3)
    base = log_uniform(rng, 0.1, 1e4)
    direction = rng.uniform(0, 2 * math.pi)
    if rng.random() < 0.1:  # along an axis
        direction = rng.choice((0, 0.5, 1, 1.5)) * math.pi
    xb = xa + base * math.cos(direction)
    yb = ya + base * math.sin(direction)
    xA, yA, xB, yB = (millimetres(v) for v in (xa, ya, xb, yb))
    # P: anywhere around the base line, or close to the line itself.
    along = rng.uniform(-1, 2)
    across = rng.choice((1, -1)) * (log_uniform(rng, 1e-9, 1e-3) if rng.random() < 0.2
                                    else rng.uniform(0.05, 2))
    px = xa + base * (along * math.cos(direction) - across * math.sin(direction))
    py = ya + base * (along * math.sin(direction) + across * math.cos(direction))
    ap = math.hypot(px - xa, py - ya)
    bp = math.hypot(px - xb, py - yb)
    if rng.random() < 0.05:  # lengths that close no triangle
        ap *= rng.uniform(0.1, 0.5)
    ap = min(max(ap, 0.1), 1e4)
    bp = min(max(bp, 0.1), 1e4)
    return [xA, yA, xB, yB, length_text(ap, rng), length_text(bp, rng)]


def collinear_texts(rng):
    """P on the line AB with lengths that add up exactly in decimal: the
    cosines land on ±1 or just beyond after their roundings."""
    scale = rng.choice((1, 10, 100, 1000))
    a = rng.randint(1, 10 ** 5)
    b = rng.randint(1, 10 ** 5)
    base, ap, bp = rng.choice(((a + b, a, b), (a, a + b, b), (b, a, a + b)))

    def text(units):
        whole, part = divmod(units, scale)
        return digits_of(whole) + ("." + digits_of(part).rjust(len(str(scale)) - 1, "0")
                                   if scale > 1 else "")

    ends = [text(0), text(base)] if rng.random() < 0.5 else [text(base), text(0)]
    if rng.random() < 0.5:
        return [ends[0], "0", ends[1], "0", text(ap), text(bp)]
    return ["0", ends[0], "0", ends[1], text(ap), text(bp)]


def survey_lines(rng, count):
    for _ in range(count):
        texts = collinear_texts(rng) if rng.random() < 0.08 else survey_texts(rng)
        yield "C " + " ".join(texts), texts


# Computations at the edges of the ranges: raw doubles and typed extremes.

EXTREME_TEXTS = ("0", "-0", "1e308", "-1e308", "1.7976931348623157e308", "1e-320", "-1e-320",
                 "1e5120", "-1e5120", "1e-400", "1e200", "1e-200", "3", "4", "5", "1e154", "1e155")


def extreme_input(rng):
    kind = rng.random()
    if kind < 0.3:
        return rng.choice(EXTREME_TEXTS)
    if kind < 0.6:
        return "#" + double_hex(random_double(rng))
    if kind < 0.8:
        return "#" + double_hex(double_with_exponent(rng, -1074, -1000))
    return "#" + double_hex(double_with_exponent(rng, 1000, 1023))


def extreme_texts(rng):
    texts = [extreme_input(rng) for _ in range(6)]
    if rng.random() < 0.3:  # A = B
        texts[2], texts[3] = texts[0], texts[1]
    if rng.random() < 0.2:  # a zero length
        texts[rng.choice((4, 5))] = rng.choice(("0", "-0"))
    if rng.random() < 0.3:  # a plain triangle scaled to the edges
        exponent = rng.choice((-1070, -1060, -540, 150, 154, 300, 305, 307))
        texts = ["%se%d" % (t, exponent) for t in ("0", "0", "3", "4", "5", "4")]
        if rng.random() < 0.5:
            texts[0] = texts[1] = "0"
    return texts


def extreme_lines(rng, count):
    for _ in range(count):
        texts = extreme_texts(rng)
        yield "C " + " ".join(texts), texts
