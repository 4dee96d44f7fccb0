"""Arc tangent, two-argument arc tangent, cosine and sine of extended values,
evaluated with mpmath far beyond the extended precision and then rounded to
extended once, to nearest. The processor's own instructions may differ from
these in the last bit, so callers compare what depends on them loosely."""

from fractions import Fraction

import mpmath

from extended import EXTENDED, INVALID, Real, Trap, round_to

_WORKING_BITS = 320


def _to_mpf(q):
    """The dyadic rational q as an mpf, exactly."""
    n, d = q.numerator, q.denominator
    assert d & (d - 1) == 0, "only binary fractions are exact in mpmath"
    return mpmath.ldexp(mpmath.mpf(n), -(d.bit_length() - 1))


def _to_fraction(x):
    sign, mantissa, exponent, _ = x._mpf_  # man_exp would drop the sign
    if mantissa == 0:
        return Fraction(0)
    return (-1) ** sign * Fraction(mantissa) * Fraction(2) ** exponent


def _rounded(compute, *rationals):
    with mpmath.workprec(_WORKING_BITS):
        value = compute(*[_to_mpf(q) for q in rationals])
        return round_to(EXTENDED, _to_fraction(+value))


def pi_extended():
    """pi rounded to extended."""
    with mpmath.workprec(_WORKING_BITS):
        return round_to(EXTENDED, _to_fraction(+mpmath.pi))


def _signed(negative, r):
    return Real(negative != r.negative, r.magnitude)


def arc_tangent(x):
    """atan(x) in (-pi/2, pi/2); the infinities give the extended pi/2."""
    if x.is_zero:
        return x
    if x.is_infinite:
        return _signed(x.negative, _rounded(lambda: mpmath.pi / 2))
    return _rounded(mpmath.atan, x.value())


def arc_tangent2(y, x):
    """The angle of the vector (x, y) in [-pi, pi], with the signed-zero and
    infinity cases of the processor's instruction."""
    if y.is_infinite or x.is_infinite:
        return _signed(y.negative, _infinite_angle(y, x))
    if y.is_zero:
        if x.negative:  # -0 and negative x lie on the far side
            return _signed(y.negative, pi_extended())
        return Real(y.negative, Fraction(0))
    if x.is_zero:
        return _signed(y.negative, _rounded(lambda: mpmath.pi / 2))
    return _rounded(mpmath.atan2, y.value(), x.value())


def _infinite_angle(y, x):
    """The magnitude of the angle when y or x is infinite, as a positive Real."""
    if not x.is_infinite:
        return _rounded(lambda: mpmath.pi / 2)
    if not y.is_infinite:
        return pi_extended() if x.negative else Real(False, Fraction(0))
    return _rounded(lambda: 3 * mpmath.pi / 4) if x.negative else _rounded(lambda: mpmath.pi / 4)


def cosine(x):
    if x.is_infinite:
        raise Trap(INVALID)
    if x.is_zero:
        return Real(False, Fraction(1))
    return _rounded(mpmath.cos, x.value())


def sine(x):
    if x.is_infinite:
        raise Trap(INVALID)
    if x.is_zero:
        return x
    return _rounded(mpmath.sin, x.value())
