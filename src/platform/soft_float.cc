// The x87's basic operations in integer arithmetic. Every finite operand is
// unpacked into a sign, an unbiased exponent and a normalized 64-bit
// significand; an operation forms its exact result, or a 128-bit significand
// with a sticky bit standing for everything shifted away, and one rounding
// step packs it into the destination format.
#include "platform/soft_float.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "platform/wide_integer.h"

namespace intersect::platform::soft {
namespace {

constexpr std::uint16_t kSignBit = 0x8000;
constexpr std::uint16_t kMaxField = 0x7FFF;
constexpr std::uint64_t kIntegerBit = 1ULL << 63;
constexpr std::uint64_t kQuietBit = 1ULL << 62;
constexpr Bits kIndefinite{0xC000000000000000ULL, 0xFFFF};

// A destination format: its precision and the unbiased exponents of its
// smallest and largest normal numbers.
struct Format {
  int precision;
  int minExponent;
  int maxExponent;
};
constexpr Format kExtended{64, -16382, 16383};
constexpr Format kDouble{53, -1022, 1023};

enum class Kind { kZero, kFinite, kInfinity, kQuietNaN, kSignallingNaN, kUnsupported };

struct Operand {
  Kind kind;
  bool negative;
  bool denormal;              // exponent field 0 with a nonzero significand
  int exponent;               // kFinite: unbiased, of the top significand bit
  std::uint64_t significand;  // kFinite: normalized, the top bit set
  Bits bits;                  // as given, for NaN propagation
};

bool IsNaN(const Operand& x) { return x.kind == Kind::kQuietNaN || x.kind == Kind::kSignallingNaN; }

// The kind of a number with the largest exponent field.
Kind SpecialKind(std::uint64_t significand) {
  if ((significand & kIntegerBit) == 0) return Kind::kUnsupported;
  if ((significand << 1) == 0) return Kind::kInfinity;
  return (significand & kQuietBit) != 0 ? Kind::kQuietNaN : Kind::kSignallingNaN;
}

// The encodings the x87 no longer supports (unnormals, pseudo-infinities,
// pseudo-NaNs) have an exponent field other than 0 and a clear integer bit.
// A denormal or pseudo-denormal (field 0) means 2^-16382 times its
// significand, the same scale as field 1.
Operand Unpack(Bits b) {
  Operand x{Kind::kFinite, (b.signExponent & kSignBit) != 0, false, 0, b.significand, b};
  const int field = b.signExponent & kMaxField;
  const bool integerBit = (b.significand & kIntegerBit) != 0;
  if (field == kMaxField) {
    x.kind = SpecialKind(b.significand);
  } else if (field == 0) {
    if (b.significand == 0) {
      x.kind = Kind::kZero;
    } else {
      const int shift = std::countl_zero(b.significand);
      x.denormal = true;
      x.significand <<= shift;
      x.exponent = kExtended.minExponent - shift;
    }
  } else if (!integerBit) {
    x.kind = Kind::kUnsupported;
  } else {
    x.exponent = field - kExtended.maxExponent;
  }
  return x;
}

Bits Signed(bool negative, std::uint16_t field, std::uint64_t significand) {
  return Bits{significand, static_cast<std::uint16_t>((negative ? kSignBit : 0) | field)};
}
Bits Zero(bool negative) { return Signed(negative, 0, 0); }
Bits Infinity(bool negative) { return Signed(negative, kMaxField, kIntegerBit); }

// A result rounded to a format: `significand` has the format's precision,
// its top bit set for a normal number and clear for a denormal, whose
// `field` is then 0. `field` is the biased exponent and reaches the
// format's infinity on overflow.
struct Rounded {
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
Rounded Round(int exponent, Wide m, Format format) {
  const int lostToDenormal = exponent < format.minExponent ? format.minExponent - exponent : 0;
  auto [kept, inexact] = ShiftRightRounding(m, 128 - format.precision + lostToDenormal);
  const int bias = format.maxExponent;
  Rounded r{0, 0, inexact ? unsigned{kInexact} : 0U};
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
  const Rounded r = Round(exponent, m, kExtended);
  flags |= r.flags;
  if ((r.flags & kOverflow) != 0) return {Infinity(negative), flags};
  return {Signed(negative, static_cast<std::uint16_t>(r.field), r.significand), flags};
}

// Normalizes a nonzero m * 2^(exponent - 127) and rounds it; m is nonzero,
// so the shift stays below 128.
Result NormalizeAndRound(bool negative, int exponent, Wide m, unsigned flags) {
  const int shift = LeadingZeros(m);
  // NOLINTNEXTLINE(clang-analyzer-core.UndefinedBinaryOperatorResult)
  return RoundToExtended(negative, exponent - shift, m << shift, flags);
}

Bits Quieted(Bits b) { return Bits{b.significand | kQuietBit, b.signExponent}; }

// An operand in an unsupported encoding, even beside a NaN, gives the
// indefinite; a signalling NaN raises kInvalid. Otherwise a NaN propagates
// quieted, and of two NaNs the x87 keeps the one with the larger significand
// as given (so a quiet one over a signalling one, whose quiet bit is clear),
// with equal significands the positive one. No kDenormal beside a NaN.
Result PropagateNaN(const Operand& a, const Operand& b) {
  if (a.kind == Kind::kUnsupported || b.kind == Kind::kUnsupported) return {kIndefinite, kInvalid};
  const unsigned flags =
      a.kind == Kind::kSignallingNaN || b.kind == Kind::kSignallingNaN ? kInvalid : 0U;
  if (!IsNaN(b)) return {Quieted(a.bits), flags};
  if (!IsNaN(a)) return {Quieted(b.bits), flags};
  if (a.bits.significand != b.bits.significand) {
    return {Quieted(a.bits.significand > b.bits.significand ? a.bits : b.bits), flags};
  }
  return {Quieted((a.bits.signExponent & kSignBit) == 0 ? a.bits : b.bits), flags};
}

bool NeedsPropagation(const Operand& a, const Operand& b) {
  return IsNaN(a) || IsNaN(b) || a.kind == Kind::kUnsupported || b.kind == Kind::kUnsupported;
}

unsigned DenormalFlag(const Operand& a, const Operand& b) {
  return a.denormal || b.denormal ? unsigned{kDenormal} : 0U;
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
  if (NeedsPropagation(a, b)) return PropagateNaN(a, b);
  const unsigned flags = DenormalFlag(a, b);
  if (a.kind == Kind::kInfinity && b.kind == Kind::kInfinity && a.negative != b.negative) {
    return {kIndefinite, flags | kInvalid};
  }
  if (a.kind == Kind::kInfinity) return {Infinity(a.negative), flags};
  if (b.kind == Kind::kInfinity) return {Infinity(b.negative), flags};
  if (a.kind == Kind::kZero && b.kind == Kind::kZero)
    return {Zero(a.negative && b.negative), flags};
  if (a.kind == Kind::kZero)
    return NormalizeAndRound(b.negative, b.exponent, Wide{b.significand} << 64, flags);
  if (b.kind == Kind::kZero)
    return NormalizeAndRound(a.negative, a.exponent, Wide{a.significand} << 64, flags);
  return AddFinite(a, b, flags);
}

}  // namespace

Result Add(Bits a, Bits b) { return Sum(Unpack(a), Unpack(b)); }

Result Subtract(Bits a, Bits b) {
  const Operand minuend = Unpack(a);
  Operand subtrahend = Unpack(b);
  if (NeedsPropagation(minuend, subtrahend)) return PropagateNaN(minuend, subtrahend);
  subtrahend.negative = !subtrahend.negative;
  return Sum(minuend, subtrahend);
}

Result Multiply(Bits a, Bits b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return PropagateNaN(x, y);
  const bool negative = x.negative != y.negative;
  const unsigned flags = DenormalFlag(x, y);
  const bool anyZero = x.kind == Kind::kZero || y.kind == Kind::kZero;
  if (x.kind == Kind::kInfinity || y.kind == Kind::kInfinity) {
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

}  // namespace

Result Divide(Bits a, Bits b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return PropagateNaN(x, y);
  const bool negative = x.negative != y.negative;
  if (x.kind == y.kind && (x.kind == Kind::kZero || x.kind == Kind::kInfinity)) {
    return {kIndefinite, kInvalid};
  }
  // The zero divide takes precedence over a denormal dividend's kDenormal.
  if (y.kind == Kind::kZero && x.kind == Kind::kFinite) return {Infinity(negative), kZeroDivide};
  const unsigned flags = DenormalFlag(x, y);
  if (x.kind == Kind::kInfinity) return {Infinity(negative), flags};
  if (x.kind == Kind::kZero || y.kind == Kind::kInfinity) return {Zero(negative), flags};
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
Result SquareRoot(Bits a) {
  const Operand x = Unpack(a);
  if (NeedsPropagation(x, x)) return PropagateNaN(x, x);
  if (x.kind == Kind::kZero) return {a, 0};
  // The invalid operation takes precedence over a denormal operand's kDenormal.
  if (x.negative) return {kIndefinite, kInvalid};
  if (x.kind == Kind::kInfinity) return {a, 0};
  const unsigned flags = DenormalFlag(x, x);
  // An even power of two out of the exponent, the rest into n in [2^126, 2^128).
  const bool odd = (x.exponent & 1) != 0;
  const Wide n = Wide{x.significand} << (odd ? 64 : 63);
  const std::uint64_t root = IntegerSquareRoot(n);
  // cppcheck-suppress redundantAssignment ; n is read here, not assigned
  const Wide excess = n - Wide{root} * root;
  const Wide m = (Wide{root} << 64) | (excess > root ? Wide{1} << 63 : 0) | (excess != 0 ? 1 : 0);
  return RoundToExtended(false, odd ? (x.exponent - 1) / 2 : x.exponent / 2, m, flags);
}

Result FromDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int field = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (field == 0x7FF) {
    const Bits special = Signed(negative, kMaxField, kIntegerBit | (fraction << 11));
    if (fraction == 0 || (special.significand & kQuietBit) != 0) return {special, 0};
    return {Quieted(special), kInvalid};
  }
  if (field == 0) {
    if (fraction == 0) return {Zero(negative), 0};
    // A double denormal, fraction * 2^-1074, is a normal extended number.
    const int shift = std::countl_zero(fraction);
    const int exponent = 63 - shift - 1074;
    return {Signed(negative, static_cast<std::uint16_t>(exponent + 16383), fraction << shift),
            kDenormal};
  }
  const int exponent = field - 1023;
  return {Signed(negative, static_cast<std::uint16_t>(exponent + 16383),
                 kIntegerBit | (fraction << 11)),
          0};
}

Bits FromInt64(std::int64_t n) {
  if (n == 0) return Zero(false);
  const bool negative = n < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const int shift = std::countl_zero(magnitude);
  return Signed(negative, static_cast<std::uint16_t>(16383 + 63 - shift), magnitude << shift);
}

namespace {

double DoubleFromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

constexpr std::uint64_t kDoubleSign = 1ULL << 63;
constexpr std::uint64_t kDoubleInfinity = 0x7FFULL << 52;
constexpr std::uint64_t kDoubleIndefinite = 0xFFF8000000000000ULL;

std::uint64_t DoubleNaN(Bits b) {
  const std::uint64_t sign = (b.signExponent & kSignBit) != 0 ? kDoubleSign : 0;
  return sign | kDoubleInfinity | ((b.significand | kQuietBit) << 1 >> 12);
}

}  // namespace

DoubleResult ToDouble(Bits a) {
  const Operand x = Unpack(a);
  const std::uint64_t sign = x.negative ? kDoubleSign : 0;
  switch (x.kind) {
    case Kind::kUnsupported: return {DoubleFromBits(kDoubleIndefinite), kInvalid};
    case Kind::kSignallingNaN: return {DoubleFromBits(DoubleNaN(a)), kInvalid};
    case Kind::kQuietNaN: return {DoubleFromBits(DoubleNaN(a)), 0};
    case Kind::kInfinity: return {DoubleFromBits(sign | kDoubleInfinity), 0};
    case Kind::kZero: return {DoubleFromBits(sign), 0};
    case Kind::kFinite: break;
  }
  // The store raises no kDenormal for an extended denormal.
  const Rounded r = Round(x.exponent, Wide{x.significand} << 64, kDouble);
  const unsigned flags = r.flags;
  if ((r.flags & kOverflow) != 0) return {DoubleFromBits(sign | kDoubleInfinity), flags};
  // The implicit integer bit is dropped from a normal number's significand.
  const std::uint64_t fraction = r.significand & ((1ULL << 52) - 1);
  return {DoubleFromBits(sign | (static_cast<std::uint64_t>(r.field) << 52) | fraction), flags};
}

namespace {

// -1, 0 or 1 as |x| is below, equal to or above |y|, for numbers.
int CompareMagnitudes(const Operand& x, const Operand& y) {
  const auto rank = [](const Operand& v) {
    return v.kind == Kind::kZero ? 0 : v.kind == Kind::kFinite ? 1 : 2;
  };
  if (rank(x) != rank(y)) return rank(x) < rank(y) ? -1 : 1;
  if (x.kind != Kind::kFinite) return 0;
  if (x.exponent != y.exponent) return x.exponent < y.exponent ? -1 : 1;
  if (x.significand != y.significand) return x.significand < y.significand ? -1 : 1;
  return 0;
}

}  // namespace

Comparison Compare(Bits a, Bits b) {
  const Operand x = Unpack(a);
  const Operand y = Unpack(b);
  if (NeedsPropagation(x, y)) return {Order::kUnordered, PropagateNaN(x, y).flags};
  const unsigned flags = DenormalFlag(x, y);
  const bool bothZero = x.kind == Kind::kZero && y.kind == Kind::kZero;
  if (bothZero) return {Order::kEqual, flags};
  if (x.negative != y.negative) return {x.negative ? Order::kLess : Order::kGreater, flags};
  int magnitude = CompareMagnitudes(x, y);
  if (x.negative) magnitude = -magnitude;
  if (magnitude == 0) return {Order::kEqual, flags};
  return {magnitude < 0 ? Order::kLess : Order::kGreater, flags};
}

}  // namespace intersect::platform::soft
