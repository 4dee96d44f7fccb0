// The x87's basic operations in integer arithmetic. Every finite operand is
// unpacked into a sign, an unbiased exponent and a normalized 64-bit
// significand; an operation forms its exact result, or a 128-bit significand
// with a sticky bit standing for everything shifted away, and one rounding
// step packs it into the destination format.
#include "arithmetic/soft/soft_float.h"

#include <cassert>
#include <cmath>

#include "arithmetic/wide_integer.h"

namespace intersect::arithmetic::soft {
namespace {

struct Operand {
  ExtendedClass kind;
  bool negative;
  int exponent;               // finite: unbiased, of the top significand bit
  std::uint64_t significand;  // finite: normalized, the top bit set
  ExtendedFields bits;        // as given, for NaN propagation
};

bool IsFinite(const Operand& x) {
  return x.kind == ExtendedClass::kNormal || x.kind == ExtendedClass::kDenormal;
}

// A normal number's significand is normalized already; a denormal or
// pseudo-denormal means 2^-16382 times its significand, the same scale as
// exponent field 1, and MagnitudeOf normalizes it. One copy for all the
// operations, which unpack two operands each: inlined, the copies made the
// program's code some 4 KB larger, and its start touched more pages.
[[gnu::noinline]] Operand Unpack(ExtendedFields b) {
  Operand x{Classify(b), IsNegative(b), 0, 0, b};
  if (x.kind == ExtendedClass::kNormal) {
    x.exponent = ExponentField(b) - kExtendedBias;
    x.significand = b.significand;
  } else if (x.kind == ExtendedClass::kDenormal) {
    const BinaryValue magnitude = MagnitudeOf(b);
    x.exponent = BinaryExponent(magnitude);
    x.significand = magnitude.significand;
  }
  return x;
}

ExtendedFields Zero(bool negative) { return WithSign(negative, 0, 0); }
ExtendedFields Infinity(bool negative) { return WithSign(negative, kExponentMask, kIntegerBit); }

// A result rounded to a format: `significand` has the format's precision,
// its top bit set for a normal number and clear for a denormal, whose
// `field` is then 0. `field` is the biased exponent and reaches the
// format's infinity on overflow.
struct FormatRounding {
  std::uint64_t significand;
  int field;
  unsigned flags;
};

// Whether rounding `m` (top bit set) to `precision` bits carries into the
// next power of two: the kept bits are all ones and the rest is at least
// half an ulp (a tie rounds up too, to the even neighbour).
bool CarriesToNextPower(Wide m, int precision) {
  const Wide highestNotCarrying = ~Wide{0} - (Wide{1} << (127 - precision));
  return m > highestNotCarrying;
}

struct Shifted {
  Wide kept;     // may carry into one bit more than was kept
  bool inexact;  // cppcheck-suppress unusedStructMember ; read through a structured binding
};

// m >> shift (shift at least 1) rounded to nearest-even. A shift beyond 128
// leaves a nonzero m below half a unit of the last place kept.
Shifted ShiftRightRounding(Wide m, int shift) {
  assert(shift >= 1);
  if (shift > 128) return {0, m != 0};
  const Wide rest = shift == 128 ? m : m & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  const Wide kept = shift == 128 ? 0 : m >> shift;
  const bool up = rest > half || (rest == half && (kept & 1) != 0);
  return {kept + (up ? 1 : 0), rest != 0};
}

// Rounds m * 2^(exponent - 127), the top bit of `m` set, to nearest-even in
// `format`, once: below the smallest normal straight to the denormal's
// precision. The x87 calls a result tiny when it is below the smallest
// normal after rounding to full precision with an unbounded exponent, and
// with underflow masked raises kUnderflow only for a tiny inexact result.
FormatRounding RoundToFormat(int exponent, Wide m, Format format) {
  const int lostToDenormal = exponent < format.minExponent ? format.minExponent - exponent : 0;
  auto [kept, inexact] = ShiftRightRounding(m, 128 - format.precision + lostToDenormal);
  const int bias = format.maxExponent;
  FormatRounding r{0, 0, inexact ? unsigned{kInexact} : 0U};
  if (lostToDenormal > 0) {
    r.field = (kept >> (format.precision - 1)) != 0 ? 1 : 0;
    const bool tiny = lostToDenormal > 1 || !CarriesToNextPower(m, format.precision);
    if (tiny && inexact) r.flags |= kUnderflow;
  } else {
    r.field = exponent + bias;
    if ((kept >> format.precision) != 0) {
      kept >>= 1;  // 2^precision: the dropped bit is zero
      ++r.field;
    }
  }
  r.significand = static_cast<std::uint64_t>(kept);
  if (r.field > 2 * bias) r.flags |= kOverflow | kInexact;
  return r;
}

Result RoundToExtended(bool negative, int exponent, Wide m, unsigned flags) {
  const FormatRounding r = RoundToFormat(exponent, m, kExtendedFormat);
  flags |= r.flags;
  if ((r.flags & kOverflow) != 0) return {Infinity(negative), flags};
  return {WithSign(negative, r.field, r.significand), flags};
}

// Normalizes a nonzero m * 2^(exponent - 127) and rounds it; m is nonzero,
// so the shift stays below 128.
Result NormalizeAndRound(bool negative, int exponent, Wide m, unsigned flags) {
  assert(m != 0);
  const int shift = LeadingZeros(m);
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return RoundToExtended(negative, exponent - shift, m << shift, flags);
}

bool NeedsPropagation(const Operand& a, const Operand& b) {
  return IsNaNOrUnsupported(a.kind) || IsNaNOrUnsupported(b.kind);
}

// x >> shift, any bit shifted out kept as a one in bit 0.
Wide ShiftRightSticky(Wide x, int shift) {
  if (shift == 0) return x;
  if (shift >= 128) return x != 0 ? 1 : 0;
  return (x >> shift) | ((x << (128 - shift)) != 0 ? 1 : 0);
}

// Both finite and nonzero. The significands go to bit 125, leaving room for
// a carry. When the smaller one moves right by two places or more, the
// difference loses at most one leading bit, so the sticky bit stays far
// below the rounding position; with a shift of at most one nothing is lost.
Result AddFinite(const Operand& a, const Operand& b, unsigned flags) {
  const Operand& big = a.exponent >= b.exponent ? a : b;
  const Operand& small = a.exponent >= b.exponent ? b : a;
  const Wide mBig = Wide{big.significand} << 62;
  const Wide mSmall =
      ShiftRightSticky(Wide{small.significand} << 62, big.exponent - small.exponent);
  const int exponent = big.exponent + 2;  // of bit 127
  if (big.negative == small.negative)
    return NormalizeAndRound(big.negative, exponent, mBig + mSmall, flags);
  if (mBig == mSmall) return {Zero(false), flags};  // x - x is +0 when rounding to nearest
  if (mBig > mSmall) return NormalizeAndRound(big.negative, exponent, mBig - mSmall, flags);
  return NormalizeAndRound(small.negative, exponent, mSmall - mBig, flags);
}

Result Sum(const Operand& a, const Operand& b) {
  if (NeedsPropagation(a, b)) return PropagateNaN(a.bits, b.bits);
  const unsigned flags = DenormalFlag(a.kind) | DenormalFlag(b.kind);
  if (a.kind == ExtendedClass::kInfinity && b.kind == ExtendedClass::kInfinity &&
      a.negative != b.negative) {
    return {kIndefinite, flags | kInvalid};
  }
  if (a.kind == ExtendedClass::kInfinity) return {Infinity(a.negative), flags};
  if (b.kind == ExtendedClass::kInfinity) return {Infinity(b.negative), flags};
  if (a.kind == ExtendedClass::kZero && b.kind == ExtendedClass::kZero)
    return {Zero(a.negative && b.negative), flags};
  if (a.kind == ExtendedClass::kZero)
    return NormalizeAndRound(b.negative, b.exponent, Wide{b.significand} << 64, flags);
  if (b.kind == ExtendedClass::kZero)
    return NormalizeAndRound(a.negative, a.exponent, Wide{a.significand} << 64, flags);
  return AddFinite(a, b, flags);
}

}  // namespace

// An operand in an unsupported encoding, even beside a NaN, gives the
// indefinite; a signalling NaN raises kInvalid. Otherwise a NaN propagates
// quieted, the one ChooseNaN picks of two. No kDenormal beside a NaN.
Result PropagateNaN(ExtendedFields a, ExtendedFields b) {
  const ExtendedClass ka = Classify(a);
  const ExtendedClass kb = Classify(b);
  const auto unsupported = ExtendedClass::kUnsupported;
  const auto signalling = ExtendedClass::kSignallingNaN;
  if (ka == unsupported || kb == unsupported) return {kIndefinite, kInvalid};
  const unsigned flags = ka == signalling || kb == signalling ? unsigned{kInvalid} : 0U;
  if (!IsNaN(kb)) return {Quieted(a), flags};
  if (!IsNaN(ka)) return {Quieted(b), flags};
  return {Quieted(ChooseNaN(a, b)), flags};
}

Result Add(ExtendedFields a, ExtendedFields b) { return Sum(Unpack(a), Unpack(b)); }

Result Subtract(ExtendedFields a, ExtendedFields b) {
  const Operand minuend = Unpack(a);
  Operand subtrahend = Unpack(b);
  if (NeedsPropagation(minuend, subtrahend)) return PropagateNaN(minuend.bits, subtrahend.bits);
  subtrahend.negative = !subtrahend.negative;
  return Sum(minuend, subtrahend);
}

Result Multiply(ExtendedFields a, ExtendedFields b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return PropagateNaN(x.bits, y.bits);
  const bool negative = x.negative != y.negative;
  const unsigned flags = DenormalFlag(x.kind) | DenormalFlag(y.kind);
  const bool anyZero = x.kind == ExtendedClass::kZero || y.kind == ExtendedClass::kZero;
  if (x.kind == ExtendedClass::kInfinity || y.kind == ExtendedClass::kInfinity) {
    return anyZero ? Result{kIndefinite, flags | kInvalid} : Result{Infinity(negative), flags};
  }
  if (anyZero) return {Zero(negative), flags};
  // The exact product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
  const Wide product = Wide{x.significand} * y.significand;
  return NormalizeAndRound(negative, x.exponent + y.exponent + 1, product, flags);
}

namespace {

// The quotient of two normalized significands to 128 bits and a sticky bit,
// by two steps of long division in base 2^64, as m * 2^(exponent - 127)
// relative to the quotient of the operands' exponents' powers of two.
// A finite operand's significand is normalized, its top bit set: the
// analyzer does not follow that through the classification.
// NOLINTBEGIN(clang-analyzer-core.DivideZero)
Result DivideFinite(bool negative, const Operand& x, const Operand& y, unsigned flags) {
  const Wide first = (Wide{x.significand} << 64) / y.significand;  // in (2^63, 2^65)
  const Wide remainder = (Wide{x.significand} << 64) % y.significand;
  const Wide second = (remainder << 64) / y.significand;  // below 2^64
  const Wide sticky = (remainder << 64) % y.significand != 0 ? 1 : 0;
  const int exponent = x.exponent - y.exponent;
  if ((first >> 64) != 0) {
    const Wide m = (first << 63) | (second >> 1);
    return RoundToExtended(negative, exponent, m | (second & 1) | sticky, flags);
  }
  const Wide m = (first << 64) | second;
  return RoundToExtended(negative, exponent - 1, m | sticky, flags);
}
// NOLINTEND(clang-analyzer-core.DivideZero)

}  // namespace

Result Divide(ExtendedFields a, ExtendedFields b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return PropagateNaN(x.bits, y.bits);
  const bool negative = x.negative != y.negative;
  if (x.kind == y.kind && (x.kind == ExtendedClass::kZero || x.kind == ExtendedClass::kInfinity)) {
    return {kIndefinite, kInvalid};
  }
  // The zero divide takes precedence over a denormal dividend's kDenormal.
  if (y.kind == ExtendedClass::kZero && IsFinite(x)) return {Infinity(negative), kZeroDivide};
  const unsigned flags = DenormalFlag(x.kind) | DenormalFlag(y.kind);
  if (x.kind == ExtendedClass::kInfinity) return {Infinity(negative), flags};
  if (x.kind == ExtendedClass::kZero || y.kind == ExtendedClass::kInfinity)
    return {Zero(negative), flags};
  return DivideFinite(negative, x, y, flags);
}

namespace {

// The integer square root of n in [2^126, 2^128). The double's root is good
// to about 52 bits; one Newton step from it comes out at or above the root
// (the arithmetic-geometric mean inequality) and within a unit or two.
std::uint64_t IntegerSquareRoot(Wide n) {
  const double estimate = std::sqrt(static_cast<double>(n));
  Wide root = estimate >= 0x1p64 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(estimate);
  root = (root + n / root) / 2;
  while (root > ~std::uint64_t{0} || root * root > n) --root;
  return static_cast<std::uint64_t>(root);
}

}  // namespace

// A root of a 64-bit significand never lies halfway between two 64-bit
// neighbours, so the remainder only tells whether the root is above or below
// the midpoint: root + 1/2 is exceeded exactly when n - root^2 > root.
Result SquareRoot(ExtendedFields a) {
  const Operand x = Unpack(a);
  if (NeedsPropagation(x, x)) return PropagateNaN(x.bits, x.bits);
  if (x.kind == ExtendedClass::kZero) return {a, 0};
  // The invalid operation takes precedence over a denormal operand's kDenormal.
  if (x.negative) return {kIndefinite, kInvalid};
  if (x.kind == ExtendedClass::kInfinity) return {a, 0};
  const unsigned flags = DenormalFlag(x.kind);
  // An even power of two out of the exponent, the rest into n in [2^126, 2^128).
  const bool odd = (x.exponent & 1) != 0;
  const Wide n = Wide{x.significand} << (odd ? 64 : 63);
  const std::uint64_t root = IntegerSquareRoot(n);
  // cppcheck-suppress redundantAssignment ; n is read here, not assigned
  const Wide excess = n - Wide{root} * root;
  const Wide m = (Wide{root} << 64) | (excess > root ? Wide{1} << 63 : 0) | (excess != 0 ? 1 : 0);
  return RoundToExtended(false, odd ? (x.exponent - 1) / 2 : x.exponent / 2, m, flags);
}

namespace {

// Quieted, with the top 51 bits of the payload below the quiet bit.
DoubleFields DoubleNaN(ExtendedFields b) {
  return {IsNegative(b), kDoubleExponentMask,
          ((b.significand | kQuietBit) << 1) >> (64 - kDoubleFractionBits)};
}

// The quiet NaN that an invalid store delivers with its trap masked.
constexpr DoubleFields kDoubleIndefinite{true, kDoubleExponentMask, kDoubleQuietBit};

}  // namespace

DoubleResult ToDouble(ExtendedFields a) {
  const Operand x = Unpack(a);
  switch (x.kind) {
    case ExtendedClass::kUnsupported: return {EncodeDouble(kDoubleIndefinite), kInvalid};
    case ExtendedClass::kSignallingNaN: return {EncodeDouble(DoubleNaN(a)), kInvalid};
    case ExtendedClass::kQuietNaN: return {EncodeDouble(DoubleNaN(a)), 0};
    case ExtendedClass::kInfinity: return {EncodeDouble({x.negative, kDoubleExponentMask, 0}), 0};
    case ExtendedClass::kZero: return {EncodeDouble({x.negative, 0, 0}), 0};
    case ExtendedClass::kDenormal:
    case ExtendedClass::kNormal: break;
  }
  // The store raises no kDenormal for an extended denormal.
  const FormatRounding r = RoundToFormat(x.exponent, Wide{x.significand} << 64, kDoubleFormat);
  if ((r.flags & kOverflow) != 0) {
    return {EncodeDouble({x.negative, kDoubleExponentMask, 0}), r.flags};
  }
  // The implicit integer bit is dropped from a normal number's significand.
  return {EncodeDouble({x.negative, r.field, r.significand & kDoubleFractionMask}), r.flags};
}

namespace {

// -1, 0 or 1 as |x| is below, equal to or above |y|, for numbers.
int CompareMagnitudes(const Operand& x, const Operand& y) {
  const auto rank = [](const Operand& v) {
    return v.kind == ExtendedClass::kZero ? 0 : IsFinite(v) ? 1 : 2;
  };
  if (rank(x) != rank(y)) return rank(x) < rank(y) ? -1 : 1;
  if (!IsFinite(x)) return 0;
  if (x.exponent != y.exponent) return x.exponent < y.exponent ? -1 : 1;
  if (x.significand != y.significand) return x.significand < y.significand ? -1 : 1;
  return 0;
}

}  // namespace

Comparison Compare(ExtendedFields a, ExtendedFields b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return {Order::kUnordered, PropagateNaN(x.bits, y.bits).flags};
  const unsigned flags = DenormalFlag(x.kind) | DenormalFlag(y.kind);
  const bool bothZero = x.kind == ExtendedClass::kZero && y.kind == ExtendedClass::kZero;
  if (bothZero) return {Order::kEqual, flags};
  if (x.negative != y.negative) return {x.negative ? Order::kLess : Order::kGreater, flags};
  int magnitude = CompareMagnitudes(x, y);
  if (x.negative) magnitude = -magnitude;
  if (magnitude == 0) return {Order::kEqual, flags};
  return {magnitude < 0 ? Order::kLess : Order::kGreater, flags};
}

}  // namespace intersect::arithmetic::soft
