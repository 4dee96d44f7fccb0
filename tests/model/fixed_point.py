"""Double to fixed-point text: the magnitude scaled into [1, 16) by powers of
ten, 18 digits from one integer, and the two roundings."""

from extended import NAN, exact, floor_log2, multiply
from number_entry import SMALL, scale_by_power_of_ten

MOST_DECIMALS = 216
LARGEST_FIXED_EXPONENT = 35
GENERATED_DIGITS = 18


def scale_to_unit_range(a):
    """(s, E) with the extended s in [1, 16) (or 0) and a ≈ s × 10^E,
    each power guessed from the binary exponent by 19728 / 65536."""
    s, power = a, 0
    while not s.is_zero:
        guess = (floor_log2(s.magnitude) * 19728) // 65536
        if guess == 0:
            break
        power += guess
        s = scale_by_power_of_ten(s, -guess)
    return s, power


def _half_even(q):
    whole, rest = divmod(q.numerator, q.denominator)
    twice = 2 * rest
    if twice > q.denominator or (twice == q.denominator and whole & 1):
        whole += 1
    return whole


def generate_digits(s, count):
    """(overflow digit, 18 digits) for s in [0, 16): s × 10^17 rounded to
    extended and then to a whole number, ties to even; for count < 18 then
    rounded half up at digit `count`, judged on the next digit alone."""
    t = _half_even(multiply(s, SMALL[17]).magnitude)
    overflow = t >= 10 ** 18
    if overflow:
        t -= 10 ** 18
    digits = _decimal_digits(t, GENERATED_DIGITS)
    if count < GENERATED_DIGITS:
        up = digits[count] >= 5
        digits[count:] = [0] * (GENERATED_DIGITS - count)
        if up:
            i = count - 1
            while i >= 0 and digits[i] == 9:
                digits[i] = 0
                i -= 1
            if i >= 0:
                digits[i] += 1
            else:
                overflow = True
    return overflow, digits


def _decimal_digits(t, count):
    """The `count` decimal digits of the integer t, leading zeros included."""
    digits = []
    for _ in range(count):
        t, d = divmod(t, 10)
        digits.append(d)
    return digits[::-1]


def _digit(digits, i):
    """Digit i (1-based); beyond the 18th every digit is zero."""
    return digits[i - 1] if i <= GENERATED_DIGITS else 0


def _exponent_form(negative, s, power, width):
    count = min(max(width - 8, 2), GENERATED_DIGITS)
    overflow, digits = generate_digits(s, count)
    if overflow:
        power += 1
        shown = [1] + digits[:count - 1]
    else:
        shown = digits[:count]
    text = ("-" if negative else " ") + str(shown[0]) + "."
    text += "".join(str(d) for d in shown[1:])
    exponent = "".join(str(d) for d in _decimal_digits(abs(power), 4))
    return text + "E" + ("-" if power < 0 else "+") + exponent


def number_text(value, width, decimals):
    """The text T for a double (a Real or NAN), without the field's spaces."""
    if value is NAN:
        return "Nan"
    if value.is_infinite:
        return "-Inf" if value.negative else "+Inf"
    negative = value.negative
    a = exact(value.magnitude)
    if decimals < 0:
        s, power = scale_to_unit_range(a)
        return _exponent_form(negative, s, power, width)
    d = min(decimals, MOST_DECIMALS)
    if a.magnitude < 10:
        s, power = a, 0
    else:
        s, power = scale_to_unit_range(a)
        if power > LARGEST_FIXED_EXPONENT:
            return _exponent_form(negative, s, power, width)
    count = power + 1 + d
    overflow, digits = generate_digits(s, count)
    integer = "".join(str(_digit(digits, i)) for i in range(1, power + 2))
    integer = ("1" if overflow else "") + integer
    text = ("-" if negative else "") + integer
    if d > 0:
        text += "." + "".join(str(_digit(digits, i)) for i in range(power + 2, count + 1))
    return text


def field(value, width, decimals):
    """What WriteFixed appends: the text right-aligned in `width` characters,
    never cut."""
    text = number_text(value, width, decimals)
    return " " * max(width - len(text), 0) + text
