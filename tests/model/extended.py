"""Exact binary floating point: the x87 extended format and IEEE double.

Every value is a sign and an exact rational magnitude (or an infinity), and
every operation forms the exact result first and rounds it once, to nearest
with ties to even, into the significand width and exponent range of its
format. Nothing here uses the host's floating point.

Traps follow the control word 0x1332: invalid operation, division by zero
and overflow raise Trap; underflow, denormal operands and inexact results
stay silent and deliver the IEEE default result (gradual underflow).
"""

import math
from fractions import Fraction


class Trap(Exception):
    """A trapped floating-point condition, named as the program's error kinds."""

    def __init__(self, kind):
        super().__init__(kind)
        self.kind = kind


INVALID = "EInvalidOp"
ZERO_DIVIDE = "EZeroDivide"
OVERFLOW = "EOverflow"


class Format:
    """A binary format: significand bits (the leading one included) and the
    exponent range of its normal numbers."""

    def __init__(self, name, precision, emin, emax):
        self.name = name
        self.precision = precision
        self.emin = emin
        self.emax = emax
        self.largest = (Fraction(2) ** precision - 1) * Fraction(2) ** (emax - precision + 1)
        self.smallest_denormal = Fraction(1, 2 ** (precision - 1 - emin))


EXTENDED = Format("extended", 64, -16382, 16383)
DOUBLE = Format("double", 53, -1022, 1023)


class Real:
    """A value of either format: a sign and a magnitude, which is a Fraction
    or None for infinity. Zero keeps its sign."""

    __slots__ = ("negative", "magnitude")

    def __init__(self, negative, magnitude):
        self.negative = negative
        self.magnitude = magnitude

    @property
    def is_infinite(self):
        return self.magnitude is None

    @property
    def is_zero(self):
        return self.magnitude is not None and self.magnitude == 0

    def value(self):
        """The signed exact value of a finite Real."""
        return -self.magnitude if self.negative else self.magnitude

    def __eq__(self, other):
        return (isinstance(other, Real) and self.negative == other.negative
                and self.magnitude == other.magnitude)

    def __hash__(self):
        return hash((self.negative, self.magnitude))

    def __repr__(self):
        """Exact and short: an odd integer times a power of two."""
        sign = "-" if self.negative else "+"
        if self.magnitude is None:
            return sign + "inf"
        n, d = self.magnitude.numerator, self.magnitude.denominator
        if n == 0:
            return sign + "0"
        shift = (n & -n).bit_length() - 1 - (d.bit_length() - 1)
        odd = n >> ((n & -n).bit_length() - 1)
        return "%s%d*2^%d" % (sign, odd, shift)


INFINITY = Real(False, None)


def exact(q):
    """A Real holding the rational q exactly (for constants and inputs)."""
    q = Fraction(q)
    return Real(q < 0, abs(q))


def floor_log2(q):
    """e with 2^e <= q < 2^(e+1), for a positive rational q."""
    n, d = q.numerator, q.denominator
    e = n.bit_length() - d.bit_length()
    if (n << -e if e < 0 else n) < (d << e if e > 0 else d):
        e -= 1
    return e


def _half_even(numerator, denominator):
    """numerator / denominator rounded to an integer, ties to even."""
    quotient, remainder = divmod(numerator, denominator)
    twice = 2 * remainder
    if twice > denominator or (twice == denominator and quotient & 1):
        quotient += 1
    return quotient


def quantum_exponent(fmt, q):
    """The exponent of the unit in the last place for a magnitude q > 0 in fmt:
    denormals share the quantum of the smallest normal binade."""
    return max(floor_log2(q), fmt.emin) - (fmt.precision - 1)


def _scaled(q, shift):
    """q / 2^shift as a numerator and denominator."""
    n, d = q.numerator, q.denominator
    return (n, d << shift) if shift >= 0 else (n << -shift, d)


def round_magnitude(fmt, q):
    """The nearest value of fmt to the rational q >= 0, ties to even, with
    gradual underflow; Trap(OVERFLOW) when it lies beyond the largest finite
    value (rounded with an unbounded exponent)."""
    if q == 0:
        return Fraction(0)
    shift = quantum_exponent(fmt, q)
    units = _half_even(*_scaled(q, shift))
    if units.bit_length() + shift > fmt.emax + 1:  # units × 2^shift >= 2^(emax+1)
        raise Trap(OVERFLOW)
    return Fraction(units << shift) if shift >= 0 else Fraction(units, 1 << -shift)


def round_to(fmt, q):
    """The signed rational q rounded into fmt; a result that underflows to
    zero keeps the sign of q."""
    return Real(q < 0, round_magnitude(fmt, abs(q)))


# Arithmetic in one format: the exact result, rounded once.

def negate(a):
    return Real(not a.negative, a.magnitude)


def add(a, b, fmt=EXTENDED):
    if a.is_infinite or b.is_infinite:
        if a.is_infinite and b.is_infinite and a.negative != b.negative:
            raise Trap(INVALID)
        return a if a.is_infinite else b
    total = a.value() + b.value()
    if total == 0:
        # x + (-x) is +0 when rounding to nearest; only -0 + -0 is -0.
        return Real(a.negative and b.negative, Fraction(0))
    return round_to(fmt, total)


def subtract(a, b, fmt=EXTENDED):
    return add(a, negate(b), fmt)


def multiply(a, b, fmt=EXTENDED):
    negative = a.negative != b.negative
    if a.is_infinite or b.is_infinite:
        if a.is_zero or b.is_zero:
            raise Trap(INVALID)
        return Real(negative, None)
    return Real(negative, round_magnitude(fmt, a.magnitude * b.magnitude))


def divide(a, b, fmt=EXTENDED):
    negative = a.negative != b.negative
    if a.is_infinite:
        if b.is_infinite:
            raise Trap(INVALID)
        return Real(negative, None)  # infinity over zero is no division by zero
    if b.is_infinite:
        return Real(negative, Fraction(0))
    if b.is_zero:
        raise Trap(INVALID if a.is_zero else ZERO_DIVIDE)
    return Real(negative, round_magnitude(fmt, a.magnitude / b.magnitude))


def square_root(a, fmt=EXTENDED):
    """The correctly rounded square root; -0 gives -0, anything else negative
    is the invalid operation."""
    if a.is_zero:
        return a
    if a.negative:
        raise Trap(INVALID)
    if a.is_infinite:
        return a
    q = a.magnitude
    shift = max(floor_log2(q) // 2, fmt.emin) - (fmt.precision - 1)
    # root = sqrt(q) / 2^shift = sqrt(x) with x = q / 4^shift; compare it with
    # the half-integers through floor(sqrt(4x)) = isqrt(floor(4x)).
    n, d = _scaled(q, 2 * shift)
    twice_floor = math.isqrt((4 * n) // d)
    units = twice_floor >> 1
    if twice_floor & 1:
        tie = 4 * n == d * twice_floor * twice_floor
        if not tie or units & 1:
            units += 1
    return Real(False, units * Fraction(2) ** shift)


def compare_less(a, b):
    """a < b for Reals that are not NaN; -0 equals +0."""
    return _ordered(a) < _ordered(b)


def _ordered(a):
    if a.is_infinite:
        return (1 if not a.negative else -1, 0)
    return (0, a.value())


def store_double(a):
    """The store of an extended value into a double: infinities and zeros
    keep their sign, finite values round to 53 bits with double's exponent
    range, and a finite value that rounds beyond the largest double is the
    overflow trap."""
    if a.is_infinite:
        return a
    return Real(a.negative, round_magnitude(DOUBLE, a.magnitude))


# Bit patterns.

def encode_extended(a):
    """The 80-bit pattern of an extended value as (sign and exponent, significand)."""
    sign = 0x8000 if a.negative else 0
    if a.is_infinite:
        return sign | 0x7FFF, 1 << 63
    q = a.magnitude
    if q == 0:
        return sign, 0
    e = floor_log2(q)
    if e < EXTENDED.emin:
        units = q / EXTENDED.smallest_denormal
        assert units.denominator == 1, "not an extended value"
        return sign, int(units)
    units = q / Fraction(2) ** (e - 63)
    assert units.denominator == 1 and e <= EXTENDED.emax, "not an extended value"
    return sign | (e + 16383), int(units)


def extended_hex(a):
    top, significand = encode_extended(a)
    return "%04X%016X" % (top, significand)


def decode_extended(text):
    """The value of a 20-digit hex pattern (sign and exponent, significand);
    None for a NaN or an unsupported pattern."""
    top = int(text[:4], 16)
    significand = int(text[4:], 16)
    negative = bool(top & 0x8000)
    biased = top & 0x7FFF
    if biased == 0x7FFF:
        return Real(negative, None) if significand == 1 << 63 else None
    if biased == 0:
        return Real(negative, significand * EXTENDED.smallest_denormal)
    if not significand >> 63:
        return None
    return Real(negative, significand * Fraction(2) ** (biased - 16383 - 63))


class _NotANumber:
    def __repr__(self):
        return "NaN"


NAN = _NotANumber()  # only ever read from a double's bit pattern


def decode_double_bits(bits):
    """The value of a 64-bit double pattern; NAN for every NaN."""
    negative = bool(bits >> 63)
    biased = (bits >> 52) & 0x7FF
    fraction = bits & ((1 << 52) - 1)
    if biased == 0x7FF:
        return NAN if fraction else Real(negative, None)
    if biased == 0:
        return Real(negative, fraction * DOUBLE.smallest_denormal)
    return Real(negative, ((1 << 52) | fraction) * Fraction(2) ** (biased - 1023 - 52))


def encode_double(a):
    """The 64-bit pattern of a double value."""
    sign = (1 << 63) if a.negative else 0
    if a.is_infinite:
        return sign | (0x7FF << 52)
    q = a.magnitude
    if q == 0:
        return sign
    e = floor_log2(q)
    if e < DOUBLE.emin:
        units = q / DOUBLE.smallest_denormal
        assert units.denominator == 1, "not a double value"
        return sign | int(units)
    units = q / Fraction(2) ** (e - 52)
    assert units.denominator == 1 and e <= DOUBLE.emax, "not a double value"
    return sign | ((e + 1023) << 52) | (int(units) - (1 << 52))


def double_hex(a):
    return "%016X" % encode_double(a)


def ulp(fmt, q):
    """The unit in the last place of fmt at the magnitude q (q > 0)."""
    return Fraction(2) ** quantum_exponent(fmt, q)
