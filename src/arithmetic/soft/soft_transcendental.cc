// fpatan, fsin and fcos in software, each correctly rounded to the x87's
// 64-bit significand, within its exponent range and with its gradual
// underflow. The special operands (NaNs, infinities, zeros, the encodings the
// x87 does not support, fsin and fcos from 2^63 on) get the x87's own
// answers, found by experiment on the processor.
//
// The functions compute in fixed point (long_fraction.h), first with two
// limbs of 64 bits. Every step truncates; the result is off by less than
// 2^-(64 limbs - kUntrustedBits) of its value (the bounds are at each step
// below). When what lies below the rounding position is too close to one
// half for that bound to say on which side the exact value lies, the whole
// computation runs again with five limbs. The exact value is never at one
// half: sine, cosine and arc tangent of nonzero dyadic numbers are
// transcendental, and the exact results (zeros, cos 0 = 1) are taken apart.
// The second pass takes an exact value within 2^-40 of an ulp from one half:
// about one operand in 2^39, and the tiny ones whose next term of the series
// falls just there (cos 2^-32 = 1 - 2^-65 + 2^-132.6...). With five limbs
// the bound is 2^-232 of an ulp, where no result is known to lie.
//
// No heap, no tables built at run time: the constants are in
// transcendental_constants.h, the working values on the stack.
#include "arithmetic/soft/soft_transcendental.h"

#include <cassert>
#include <cstdint>
#include <optional>

#include "arithmetic/soft/long_fraction.h"
#include "arithmetic/soft/soft_float.h"
#include "arithmetic/soft/transcendental_constants.h"

namespace intersect::arithmetic::soft {
namespace {

// ---- The x87's encodings ------------------------------------------------

constexpr ExtendedFields kOne{kIntegerBit, kExtendedBias};

// ---- Rounding once --------------------------------------------------------

constexpr int kFirstLimbs = 2;
constexpr int kSecondLimbs = 5;
// The error bound of every function, in bits at the bottom of its limbs.
// The widest is the arc tangent's: some 70 truncations of under a unit each
// in its quotient, series and sums, then up to five leading zeros of
// atan c ± atan u and three more of an angle taken in quarters: under 2^15
// units of the last bit. 24 bits leave a margin of 2^9.
constexpr int kUntrustedBits = 24;

// The top `kept` bits (0 to 64) of a mantissa rounded to nearest, and
// whether the trusted bits below them decide that rounding: they do unless
// they read 1000...0 or 0111...1, within the error bound of one half.
struct Kept {
  std::uint64_t bits;  // 2^kept after a carry out of fewer than 64 bits
  bool carry;          // out of 64 bits: the bits are 0
  bool settled;
};

Kept RoundAt(const LongFraction& m, int kept, int limbs) {
  const std::uint64_t top = kept == 0 ? 0 : m.limbs[0] >> (64 - kept);
  const LongFraction rest = ShiftedLeft(m, kept, limbs);
  const bool up = (rest.limbs[0] >> 63) != 0;
  // Below the half bit: all ones when rounding down, all zeros when up.
  LongFraction below = ShiftedLeft(rest, 1, limbs);
  if (!up) {
    for (int i = 0; i < limbs; ++i) below.limbs[i] = ~below.limbs[i];
  }
  const int trusted = 64 * limbs - kUntrustedBits - kept;
  const bool settled = LeadingZeros(below, limbs) < trusted - 1;
  const std::uint64_t bits = top + (up ? 1 : 0);
  return {bits, kept == 64 && up && bits == 0, settled};
}

struct RoundedLongFloat {
  ExtendedFields value;
  bool tiny;
  bool settled;
};

// A positive value in the extended format. The x87 judges tininess after
// rounding to 64 bits with an unbounded exponent (sin and atan of the
// smallest normal round to it with no underflow); a tiny value is then
// rounded once more, from the exact bits, at the denormal's position.
RoundedLongFloat RoundLongFloat(const LongFloat& v, int limbs) {
  const int biased = v.exponent - 1 + kExtendedBias;
  const Kept normal = RoundAt(v.mantissa, 64, limbs);
  const int rounded = normal.carry ? biased + 1 : biased;
  if (rounded >= 1) {
    const std::uint64_t significand = normal.carry ? kIntegerBit : normal.bits;
    return {{significand, static_cast<std::uint16_t>(rounded)}, false, normal.settled};
  }
  // The denormal keeps 63 + biased bits; below half the smallest, none.
  const int kept = 63 + biased;
  if (kept < 0) return {{0, 0}, true, normal.settled};
  const Kept denormal = RoundAt(v.mantissa, kept, limbs);
  // A carry into the integer bit makes the smallest normal.
  const std::uint16_t exponent = (denormal.bits & kIntegerBit) != 0 ? 1 : 0;
  return {{denormal.bits, exponent}, true, normal.settled && denormal.settled};
}

// What the functions compute: a positive value and the sign of the result.
struct Approximation {
  LongFloat magnitude;
  bool negative;
};

// An approximation with `limbs` limbs, rounded. Never exact: inexact, and
// underflowing where tiny.
Attempt Rounding(const Approximation& a, unsigned flags, int limbs) {
  RoundedLongFloat r = RoundLongFloat(a.magnitude, limbs);
  if (a.negative) r.value.signExponent |= kSignBit;
  return {{r.value, flags | kInexact | (r.tiny ? unsigned{kUnderflow} : 0U)}, r.settled};
}

// With kFirstLimbs, and again with kSecondLimbs where the first leaves the
// rounding open.
template <typename Function>
Result Settled(Function function) {
  const Attempt first = function(kFirstLimbs);
  return first.settled ? first.result : function(kSecondLimbs).result;
}

// ---- Series -----------------------------------------------------------------

// r^2 for |r| < 1 as a fraction; zero where it lies below the last limb.
LongFraction Square(const LongFloat& r, int limbs) {
  const int places = -2 * r.exponent;
  if (places >= 64 * limbs) return {};
  return ShiftedRight(Product(r.mantissa, r.mantissa, limbs), places, limbs);
}

// s/(j (j+1)) - s^2/(j (j+1) (j+2) (j+3)) + ..., for s = r^2 < 0.62: the
// tail of cos r (j = 1) or of sin r / r (j = 2) after its leading 1. The
// terms fall and alternate, so every partial sum lies in [0, 1); each step
// truncates twice, under two units of the last limb, and there are about 40
// steps at five limbs.
LongFraction TaylorTail(const LongFraction& s, std::uint32_t j, int limbs) {
  LongFraction term = Quotient(s, j * (j + 1), limbs);
  LongFraction sum = term;
  for (bool subtract = true; !IsZero(term, limbs); subtract = !subtract) {
    j += 2;
    term = Quotient(Product(term, s, limbs), j * (j + 1), limbs);
    sum = subtract ? Difference(sum, term, limbs) : Sum(sum, term, limbs);
  }
  return sum;
}

// u^2/3 - u^4/5 + ..., for s = u^2 <= 2^-10: what atan u / u lacks of 1.
// At most 32 steps at five limbs.
LongFraction ArcTangentTail(const LongFraction& s, int limbs) {
  LongFraction power = s;
  LongFraction sum = Quotient(s, 3, limbs);
  bool subtract = true;
  for (std::uint32_t j = 5;; j += 2, subtract = !subtract) {
    power = Product(power, s, limbs);
    const LongFraction term = Quotient(power, j, limbs);
    if (IsZero(term, limbs)) return sum;
    sum = subtract ? Difference(sum, term, limbs) : Sum(sum, term, limbs);
  }
}

// v × (1 - tail) for a tail that is not zero, though it may lie below the
// last limb. Then the value is a hair under v, and one unit less says so:
// within the error bound, and on the right side of a rounding that an exact
// v would put on one half (atan 2^-16446 is just under half the smallest
// denormal, and rounds to zero).
LongFloat TimesOneMinus(const LongFloat& v, const LongFraction& tail, int limbs) {
  if (!IsZero(tail, limbs)) {
    return Normalized(Product(v.mantissa, Complement(tail, limbs), limbs), v.exponent, limbs);
  }
  LongFraction unit{};
  unit.limbs[limbs - 1] = 1;
  return Normalized(Difference(v.mantissa, unit, limbs), v.exponent, limbs);
}

LongFloat SineOf(const LongFloat& r, int limbs) {
  return TimesOneMinus(r, TaylorTail(Square(r, limbs), 2, limbs), limbs);
}

LongFloat CosineOf(const LongFloat& r, int limbs) {
  const LongFraction tail = TaylorTail(Square(r, limbs), 1, limbs);
  if (IsZero(tail, limbs)) return {{{kIntegerBit}}, 1};  // 1
  return Normalized(Complement(tail, limbs), 0, limbs);
}

// ---- fsin and fcos ------------------------------------------------------

// x = quadrant × pi/2 ± r with |r| <= pi/4.
struct Reduced {
  LongFloat r;  // |r|
  bool negative;
  unsigned quadrant;  // modulo 4
};

// Below 1/2, r is x. Above, x × 2/pi with 2/pi to 768 bits: its whole part
// modulo 4 is the quadrant, its fraction f (nearest whole quarter turn taken)
// gives r = f × pi/2. For x < 2^63 the truncated 2/pi costs f less than
// 2^63 × 2^-768 = 2^-705 absolute, so f keeps 705 - z good bits where it
// begins with z zeros: enough for five limbs and their error bound while z
// stays below 360, that is, while no x comes closer to a multiple of pi/2
// than 2^-360 of a quarter turn. From how evenly those multiples fall among
// numbers of 64 bits, none is expected closer than about 2^-80.
Reduced Reduce(BinaryValue x, int limbs) {
  if (x.exponent <= -65) return {{{{x.significand}}, x.exponent + 64}, false, 0};
  // x × 2/pi = p × 2^(exponent - 768), p of 13 limbs; its top 64 + exponent
  // bits are the whole part.
  constexpr int kProductLimbs = kTwoOverPiLimbs + 1;
  std::uint64_t p[kProductLimbs + 1] = {};
  std::uint64_t carry = 0;
  for (int i = kTwoOverPiLimbs - 1; i >= 0; --i) {
    const Wide t = Wide(x.significand) * Wide(kTwoOverPi[i]) + Wide(carry);
    p[i + 1] = static_cast<std::uint64_t>(t);
    carry = static_cast<std::uint64_t>(t >> 64);
  }
  p[0] = carry;
  const int whole = 64 + x.exponent;  // 0 .. 63, as x < 2^63
  Reduced reduced{{}, false, whole == 0 ? 0U : static_cast<unsigned>(p[0] >> (64 - whole))};
  LongFraction f{};
  for (int j = 0; j < kProductLimbs; ++j) {
    f.limbs[j] = whole == 0 ? p[j] : p[j] << whole | p[j + 1] >> (64 - whole);
  }
  if ((f.limbs[0] & kIntegerBit) != 0) {  // nearer the next quarter turn
    ++reduced.quadrant;
    reduced.negative = true;
    f = Complement(f, kProductLimbs);
  }
  const LongFloat g = Normalized(f, 0, kProductLimbs);
  // r = g × pi/2 = (g's mantissa × pi/4) × 2^(g's exponent + 1)
  reduced.r =
      Normalized(Product(g.mantissa, FromLimbs(kQuarterPi, limbs), limbs), g.exponent + 1, limbs);
  reduced.quadrant &= 3;
  return reduced;
}

// sin x and cos x for x > 0 from the quadrant: sin, cos, -sin, -cos of r
// for sin x, cos, -sin, -cos, sin for cos x; sin(-r) = -sin r.
Approximation SineOrCosine(BinaryValue x, bool cosine, int limbs) {
  const Reduced reduced = Reduce(x, limbs);
  const unsigned quadrant = (reduced.quadrant + (cosine ? 1 : 0)) & 3;
  const bool oddQuadrant = (quadrant & 1) != 0;
  const LongFloat value = oddQuadrant ? CosineOf(reduced.r, limbs) : SineOf(reduced.r, limbs);
  return {value, (quadrant >= 2) != (!oddQuadrant && reduced.negative)};
}

// fsin and fcos: a NaN comes back (quieted), an infinity or an unsupported
// encoding is invalid, and from 2^63 on the x87 sets C2 and leaves the
// operand as it was, with no flag.
std::optional<Result> TrigSpecial(ExtendedFields a, ExtendedClass k) {
  if (IsNaNOrUnsupported(k)) return PropagateNaN(a, a);
  if (k == ExtendedClass::kInfinity) return Result{kIndefinite, kInvalid};
  if (ExponentField(a) >= kExtendedBias + 63) return Result{a, 0};
  return std::nullopt;
}

// ---- fpatan -------------------------------------------------------------

// atan u for |u| <= 1/32.
LongFloat ArcTangentSeries(const LongFloat& u, int limbs) {
  return TimesOneMinus(u, ArcTangentTail(Square(u, limbs), limbs), limbs);
}

LongFloat Constant(const std::uint64_t* table, int limbs) {
  return Normalized(FromLimbs(table, limbs), 0, limbs);
}

// atan(small / large) in (0, pi/4]. With t = small/large and c = i/16 the
// nearest sixteenth, atan t = atan c + atan u for u = (t - c)/(1 + t c),
// |u| <= 1/32; both quotients are taken from exact integers of at most 74
// bits. atan c >= atan(1/16) is at least twice |atan u|, so the sum loses at
// most five leading bits.
LongFloat ArcTangentOfRatio(BinaryValue small, BinaryValue large, int limbs) {
  const int places = large.exponent - small.exponent;
  if (places == 0 && small.significand == large.significand) return Constant(kQuarterPi, limbs);
  if (places >= 6) {  // t < 1/32
    LongFloat u = Ratio(small.significand, large.significand, limbs);
    u.exponent -= places;
    return ArcTangentSeries(u, limbs);
  }
  const Wide x = Wide(large.significand) << places;
  const Wide y = small.significand;
  const auto sixteenths = static_cast<std::uint64_t>((y * Wide(32) + x) / (x * Wide(2)));
  const auto i = static_cast<std::uint32_t>(sixteenths);  // 16t rounded, 0 to 16
  if (i == 0) return ArcTangentSeries(Ratio(y, x, limbs), limbs);
  const Wide above = y * Wide(16);
  const Wide below = x * Wide(i);
  const LongFraction c = FromLimbs(kArcTangents[i - 1], limbs);
  if (above == below) return Normalized(c, 0, limbs);
  const Wide den = x * Wide(16) + y * Wide(i);
  const LongFloat u =
      ArcTangentSeries(Ratio(above > below ? above - below : below - above, den, limbs), limbs);
  const LongFraction part = ShiftedRight(u.mantissa, -u.exponent, limbs);
  return Normalized(above > below ? Sum(c, part, limbs) : Difference(c, part, limbs), 0, limbs);
}

// Where the vector (x, y) lies, up to the sign of y: whether |y| is the
// larger side, and whether x is negative (or -0).
struct Octant {
  bool swapped;
  bool leftHalf;
};

// The angle of (x, y) in [0, pi] from theta, the angle in [0, pi/4] of the
// smaller side over the larger: pi/2 - theta in a swapped octant, then pi
// less that in the left half. Beyond pi/4 the value is taken in quarters,
// pi/4 being then a fraction like any other; a zero theta gives none.
LongFloat AngleFrom(const LongFloat& theta, Octant octant, int limbs) {
  if (!octant.swapped && !octant.leftHalf) return theta;
  const LongFraction quarterPi = FromLimbs(kQuarterPi, limbs);
  LongFraction quarters = ShiftedRight(theta.mantissa, 2 - theta.exponent, limbs);
  if (octant.swapped) quarters = Difference(ShiftedRight(quarterPi, 1, limbs), quarters, limbs);
  if (octant.leftHalf) quarters = Difference(quarterPi, quarters, limbs);
  return Normalized(quarters, 2, limbs);
}

}  // namespace

// fpatan: unsupported encodings and NaNs as for every operation, then the x87's table of zeros and
// infinities: atan2(±0, +0) = ±0, atan2(±0, -0) = ±pi, atan2(±inf, ±inf) = ±pi/4 or ±3pi/4,
// atan2(finite, +inf) = ±0 exactly; everything else computed.
Attempt ArcTangent2With(ExtendedFields y, ExtendedFields x, int limbs) {
  assert(limbs >= 2 && limbs <= kConstantLimbs);
  const ExtendedClass ky = Classify(y);
  const ExtendedClass kx = Classify(x);
  if (IsNaNOrUnsupported(ky) || IsNaNOrUnsupported(kx)) return {PropagateNaN(y, x), true};
  const unsigned flags = DenormalFlag(ky) | DenormalFlag(kx);
  const bool yZero = ky == ExtendedClass::kZero;
  const bool xZero = kx == ExtendedClass::kZero;
  const bool yInfinite = ky == ExtendedClass::kInfinity;
  const bool xInfinite = kx == ExtendedClass::kInfinity;
  // Where theta, the angle of the smaller side over the larger, is 0 or
  // pi/4 by the table, and which side is the larger.
  const bool flat = yZero || xZero || yInfinite != xInfinite;
  const bool diagonal = yInfinite && xInfinite;
  const Octant octant{
      flat ? (xZero && !yZero) || yInfinite : !diagonal && MagnitudeOf(x) < MagnitudeOf(y),
      IsNegative(x)};
  if (flat && !octant.swapped && !octant.leftHalf) {
    return {{WithSign(IsNegative(y), 0, 0), flags}, true};
  }
  LongFloat theta{};  // zero where flat
  if (diagonal) theta = Constant(kQuarterPi, limbs);
  if (!flat && !diagonal) {
    theta = octant.swapped ? ArcTangentOfRatio(MagnitudeOf(x), MagnitudeOf(y), limbs)
                           : ArcTangentOfRatio(MagnitudeOf(y), MagnitudeOf(x), limbs);
  }
  const Approximation angle{AngleFrom(theta, octant, limbs), IsNegative(y)};
  return Rounding(angle, flags, limbs);
}

Attempt SineWith(ExtendedFields a, int limbs) {
  assert(limbs >= 2 && limbs <= kConstantLimbs);
  const ExtendedClass k = Classify(a);
  if (auto special = TrigSpecial(a, k)) return {*special, true};
  if (k == ExtendedClass::kZero) return {{a, 0}, true};
  Approximation sine = SineOrCosine(MagnitudeOf(a), false, limbs);
  sine.negative = sine.negative != IsNegative(a);  // sin(-x) = -sin x
  return Rounding(sine, DenormalFlag(k), limbs);
}

Attempt CosineWith(ExtendedFields a, int limbs) {
  assert(limbs >= 2 && limbs <= kConstantLimbs);
  const ExtendedClass k = Classify(a);
  if (auto special = TrigSpecial(a, k)) return {*special, true};
  if (k == ExtendedClass::kZero) return {{kOne, 0}, true};
  return Rounding(SineOrCosine(MagnitudeOf(a), true, limbs), DenormalFlag(k), limbs);
}

Result ArcTangent2(ExtendedFields y, ExtendedFields x) {
  return Settled([&](int limbs) { return ArcTangent2With(y, x, limbs); });
}
Result Sine(ExtendedFields a) {
  return Settled([&](int limbs) { return SineWith(a, limbs); });
}
Result Cosine(ExtendedFields a) {
  return Settled([&](int limbs) { return CosineWith(a, limbs); });
}

}  // namespace intersect::arithmetic::soft
