"""The linear intersection, step by step: every formula in extended
precision from stored doubles, every named value rounded to double where it
is stored, and the first trapped condition ending the computation."""

from fractions import Fraction

from extended import (EXTENDED, Trap, add, compare_less, divide, exact, multiply,
                      round_to, square_root, store_double, subtract)
from transcendental import arc_tangent, arc_tangent2, cosine, pi_extended, sine

PI = pi_extended()
GONS_PER_RADIAN = round_to(EXTENDED, Fraction(200) / PI.magnitude)
RADIANS_PER_GON = round_to(EXTENDED, PI.magnitude / Fraction(200))

_ONE = exact(1)
_TWO = exact(2)
_ZERO = exact(0)

INPUTS = ("xA", "yA", "xB", "yB", "distAP", "distBP")
# Every double of the state, in the order the computation stores them.
STORED = ("dX", "dY", "distAB", "atanAB", "bearingAB", "cosP", "cosA", "angleA",
          "cosB", "bearingAP", "dXAP", "dYAP", "xP", "yP")


def inverse_cosine(x):
    """The angle of (x, sqrt(1 − x²)) in radians; |x| > 1 traps at the root."""
    root = square_root(subtract(_ONE, multiply(x, x)))
    return arc_tangent2(root, x)


def _cosine_rule(x, y, z):
    """((x² + y²) − z²) / ((2y)·x)."""
    numerator = subtract(add(multiply(x, x), multiply(y, y)), multiply(z, z))
    return divide(numerator, multiply(multiply(_TWO, y), x))


class Result:
    """The stored doubles by name (the last store of each), every store in
    order, the trap that ended the computation (or None), and the extended
    sums behind xP and yP before their stores."""

    def __init__(self, inputs):
        self.stored = dict(inputs)
        self.history = []
        self.trap = None
        self.unstored = {}


def _bearing_ab(s, store):
    dX, dY = s["dX"], s["dY"]
    if dX.is_zero and dY.negative and not dY.is_zero:
        return store("bearingAB", exact(300))
    if dX.is_zero and not dY.negative and not dY.is_zero:
        return store("bearingAB", exact(100))
    if not dX.negative and not dX.is_zero and dY.is_zero:
        return store("bearingAB", exact(0))
    if dX.negative and not dX.is_zero and dY.is_zero:
        return store("bearingAB", exact(200))
    store("atanAB", arc_tangent(divide(dY, dX)))
    gons = multiply(GONS_PER_RADIAN, s["atanAB"])
    if dX.negative:
        return store("bearingAB", add(gons, exact(200)))
    if dY.negative:
        return store("bearingAB", add(gons, exact(400)))
    return store("bearingAB", gons)


def _directions(s, store):
    store("dX", subtract(s["xB"], s["xA"]))
    store("dY", subtract(s["yB"], s["yA"]))
    store("distAB", square_root(add(multiply(s["dY"], s["dY"]), multiply(s["dX"], s["dX"]))))
    _bearing_ab(s, store)
    store("cosP", _cosine_rule(s["distAP"], s["distBP"], s["distAB"]))
    inverse_cosine(s["cosP"])
    store("cosA", _cosine_rule(s["distAP"], s["distAB"], s["distBP"]))
    store("angleA", multiply(inverse_cosine(s["cosA"]), GONS_PER_RADIAN))
    store("cosB", _cosine_rule(s["distBP"], s["distAB"], s["distAP"]))
    inverse_cosine(s["cosB"])
    store("bearingAP", subtract(s["bearingAB"], s["angleA"]))


def _point(s, store, unstored):
    if compare_less(s["bearingAP"], _ZERO):
        store("bearingAP", add(s["bearingAP"], exact(400)))
    radians = multiply(RADIANS_PER_GON, s["bearingAP"])
    store("dXAP", multiply(cosine(radians), s["distAP"]))
    store("dYAP", multiply(sine(radians), s["distAP"]))
    unstored["xP"] = add(s["xA"], s["dXAP"])
    store("xP", unstored["xP"])
    unstored["yP"] = add(s["yA"], s["dYAP"])
    store("yP", unstored["yP"])


def compute(inputs):
    """Runs the computation on a dict of the six input doubles (Reals)."""
    result = Result(inputs)

    def store(name, value):
        result.stored[name] = store_double(value)
        result.history.append((name, result.stored[name]))

    try:
        _directions(result.stored, store)
        _point(result.stored, store, result.unstored)
    except Trap as trap:
        result.trap = trap.kind
    return result
