"""Number text to extended value: the digit accumulator and the scaling by a
power of ten through three tables, each entry the extended value nearest to
its power of ten."""

from fractions import Fraction

from extended import (EXTENDED, INFINITY, Real, add, divide, exact, multiply,
                      negate, round_to)

POWER_LIMIT = 5120


def _nearest(power):
    return round_to(EXTENDED, Fraction(10) ** power)


SMALL = [_nearest(k) for k in range(32)]
MEDIUM = [None] + [_nearest(32 * k) for k in range(1, 16)]
LARGE = [None] + [_nearest(512 * k) for k in range(1, 10)]

_TEN = exact(10)
_DIGITS = [exact(d) for d in range(10)]


def scale_by_power_of_ten(v, n):
    """v × 10^n with at most three roundings, each an extended product or
    quotient; n beyond ±5120 saturates to +infinity or +0 whatever v is."""
    if n == 0:
        return v
    if n >= POWER_LIMIT:
        return INFINITY
    if n <= -POWER_LIMIT:
        return Real(False, Fraction(0))
    step = multiply if n > 0 else divide
    m = abs(n)
    v = step(v, SMALL[m % 32])
    if m < 32:
        return v
    if (m // 32) % 16:
        v = step(v, MEDIUM[(m // 32) % 16])
    if m < 512:
        return v
    return step(v, LARGE[m // 512])


def _is_digit(byte):
    return 48 <= byte <= 57


def parse_real(text):
    """(error position, value) for a byte string: position 0 and the value on
    success, else the 1-based position of the first byte that does not fit
    and None. The end of the text counts as the byte after the last one.
    Raises Trap(OVERFLOW) when the scaled value leaves the extended range."""
    at = 0
    end = len(text)
    while at < end and text[at] == 32:
        at += 1
    negative = at < end and text[at] == 45  # '-'
    if at < end and text[at] in (43, 45):
        at += 1
    if at == end:
        return at + 1, None

    v = Real(False, Fraction(0))
    fraction_digits = 0
    while at < end and _is_digit(text[at]):
        v = add(multiply(v, _TEN), _DIGITS[text[at] - 48])
        at += 1
    if at < end and text[at] == 46:  # '.'
        at += 1
        while at < end and _is_digit(text[at]):
            v = add(multiply(v, _TEN), _DIGITS[text[at] - 48])
            fraction_digits += 1
            at += 1

    exponent = 0
    if at < end and text[at] in (69, 101):  # 'E' or 'e'
        at += 1
        exponent_negative = at < end and text[at] == 45
        if at < end and text[at] in (43, 45):
            at += 1
        if at == end or not _is_digit(text[at]):
            return at + 1, None
        while at < end and _is_digit(text[at]):
            exponent = exponent * 10 + text[at] - 48
            at += 1
        if exponent_negative:
            exponent = -exponent
    if at != end:
        return at + 1, None

    # Exponents of any size continue the saturation of the scaling.
    magnitude = scale_by_power_of_ten(v, exponent - fraction_digits)
    return 0, negate(magnitude) if negative else magnitude
