// The 80-bit extended format, defined once: its fields, the classes of value
// they encode, the rule that picks one of two NaNs, the exact widening of a
// double, and a finite magnitude as an integer significand with a binary
// exponent. Both arithmetics and the integer scaling of the conversions read
// the bits through this header; none of it computes or traps. Code outside
// the arithmetic includes it through extended.h or integer_scaling.h.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace intersect::arithmetic {

inline constexpr int kExtendedBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
// The exponent field's bits; all of them set for the infinities and NaNs.
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
// The significand's top bit is explicit: set in every normal number.
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// Set in a quiet NaN, clear in a signalling one.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// An extended value as its fields, in the order they lie in memory: the
// 64-bit significand, then the sign (bit 15) with the 15-bit biased exponent.
struct ExtendedFields {
  std::uint64_t significand;
  std::uint16_t signExponent;
};

// The ten bytes of a value in memory, as the x87 loads and stores them: the
// significand's eight, then the sign with the exponent, each in the host's
// byte order (little-endian on x86, whose long double is these bytes and
// padding).
inline constexpr std::size_t kExtendedBytes = 10;
static_assert(sizeof(ExtendedFields::significand) + sizeof(ExtendedFields::signExponent) ==
              kExtendedBytes);

inline ExtendedFields LoadFields(const void* bytes) {
  ExtendedFields x;
  std::memcpy(&x.significand, bytes, sizeof x.significand);
  std::memcpy(&x.signExponent, static_cast<const char*>(bytes) + sizeof x.significand,
              sizeof x.signExponent);
  return x;
}

inline void StoreFields(ExtendedFields x, void* bytes) {
  std::memcpy(bytes, &x.significand, sizeof x.significand);
  std::memcpy(static_cast<char*>(bytes) + sizeof x.significand, &x.signExponent,
              sizeof x.signExponent);
}

constexpr bool IsNegative(ExtendedFields x) { return (x.signExponent & kSignBit) != 0; }
constexpr int ExponentField(ExtendedFields x) { return x.signExponent & kExponentMask; }

constexpr ExtendedFields WithSign(bool negative, int exponentField, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? kSignBit : 0) | exponentField)};
}

// What the x87 makes of an encoding. A pseudo-denormal (exponent field 0,
// integer bit set) is a denormal operand with the scale of field 1. The
// unnormals, pseudo-infinities and pseudo-NaNs (integer bit clear, field not
// 0) are no longer supported: every operation on them is invalid.
enum class ExtendedClass {
  kZero,
  kDenormal,
  kNormal,
  kInfinity,
  kQuietNaN,
  kSignallingNaN,
  kUnsupported
};

constexpr ExtendedClass Classify(ExtendedFields x) {
  const int field = ExponentField(x);
  if (field == 0) return x.significand == 0 ? ExtendedClass::kZero : ExtendedClass::kDenormal;
  if ((x.significand & kIntegerBit) == 0) return ExtendedClass::kUnsupported;
  if (field != kExponentMask) return ExtendedClass::kNormal;
  if ((x.significand << 1) == 0) return ExtendedClass::kInfinity;
  return (x.significand & kQuietBit) != 0 ? ExtendedClass::kQuietNaN
                                          : ExtendedClass::kSignallingNaN;
}

constexpr bool IsNaN(ExtendedClass c) {
  return c == ExtendedClass::kQuietNaN || c == ExtendedClass::kSignallingNaN;
}

// The classes an operation does not compute with: it delivers a NaN, the
// operand's or the indefinite.
constexpr bool IsNaNOrUnsupported(ExtendedClass c) {
  return IsNaN(c) || c == ExtendedClass::kUnsupported;
}

// The quiet NaN that an invalid operation delivers with its trap masked.
inline constexpr ExtendedFields kIndefinite{0xC000000000000000, 0xFFFF};

constexpr ExtendedFields Quieted(ExtendedFields x) {
  return {x.significand | kQuietBit, x.signExponent};
}

// Of two NaN operands the x87 delivers the one with the larger significand,
// so a quiet one before a signalling one, whose quiet bit is clear; of equal
// significands the positive one, and the second when both have one sign.
constexpr ExtendedFields ChooseNaN(ExtendedFields a, ExtendedFields b) {
  if (a.significand != b.significand) return a.significand > b.significand ? a : b;
  return IsNegative(a) ? b : a;
}

// A nonnegative value significand × 2^exponent. Normalized: the top bit of
// the significand is set, or the significand is 0 for zero.
struct BinaryValue {
  std::uint64_t significand;
  int exponent;
};

//   12 -> (0xC000000000000000, -60)        0 -> (0, 0)
constexpr BinaryValue FromInteger(std::uint64_t integer) {
  if (integer == 0) return {0, 0};
  const int shift = std::countl_zero(integer);
  return {integer << shift, -shift};
}

// e with x = m × 2^e and 1 <= m < 2, for nonzero x.
constexpr int BinaryExponent(BinaryValue x) {
  assert(x.significand != 0);
  return x.exponent + 63;
}

// Orders two magnitudes, both normalized and nonzero.
constexpr bool operator<(BinaryValue a, BinaryValue b) {
  assert((a.significand & b.significand & kIntegerBit) != 0);
  return a.exponent != b.exponent ? a.exponent < b.exponent : a.significand < b.significand;
}

// The magnitude of a zero, denormal or normal value, exactly; denormals are
// normalized.
//   (0xA000000000000000, 0x4000) -> (0xA000000000000000, -62), that is 2.5
constexpr BinaryValue MagnitudeOf(ExtendedFields x) {
  assert(Classify(x) == ExtendedClass::kZero || Classify(x) == ExtendedClass::kDenormal ||
         Classify(x) == ExtendedClass::kNormal);
  if (x.significand == 0) return {0, 0};
  const int field = ExponentField(x);
  const int zeros = std::countl_zero(x.significand);
  return {x.significand << zeros, (field == 0 ? 1 : field) - kExtendedBias - 63 - zeros};
}

// The extended value ±x as its fields, for x zero or within the range of
// normal numbers.
constexpr ExtendedFields FieldsOf(BinaryValue x, bool negative) {
  assert(x.significand == 0 ||
         ((x.significand & kIntegerBit) != 0 && kExtendedBias + 63 + x.exponent >= 1 &&
          kExtendedBias + 63 + x.exponent < kExponentMask));
  return WithSign(negative, x.significand == 0 ? 0 : kExtendedBias + 63 + x.exponent,
                  x.significand);
}

// A double as its fields: the sign, the 11-bit biased exponent (0x7FF for
// the infinities and NaNs, 0 for zeros and denormals) and the 52 bits of
// the fraction, below an integer bit that normal numbers have implicitly.
struct DoubleFields {
  bool negative;
  int exponentField;
  std::uint64_t fraction;
};
inline constexpr int kDoubleBias = 1023;
inline constexpr int kDoubleExponentMask = 0x7FF;
inline constexpr int kDoubleFractionBits = 52;
inline constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
// The fraction's top bit: set in a quiet NaN.
inline constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << (kDoubleFractionBits - 1);

//   -2.5 -> (true, 0x400, 0x4000000000000)
constexpr DoubleFields DecodeDouble(double d) {
  const auto bits = std::bit_cast<std::uint64_t>(d);
  return {(bits >> 63) != 0, static_cast<int>((bits >> kDoubleFractionBits) & kDoubleExponentMask),
          bits & kDoubleFractionMask};
}

// The double of its fields, for an exponent field of 0 to 0x7FF and a
// fraction below 2^52.
//   (true, 0x400, 0x4000000000000) -> -2.5      (false, 0x7FF, 0) -> +infinity
constexpr double EncodeDouble(DoubleFields x) {
  assert(x.exponentField >= 0 && x.exponentField <= kDoubleExponentMask);
  assert(x.fraction <= kDoubleFractionMask);
  return std::bit_cast<double>((x.negative ? std::uint64_t{1} << 63 : 0) |
                               static_cast<std::uint64_t>(x.exponentField) << kDoubleFractionBits |
                               x.fraction);
}

// A binary format as rounding to it needs it: the bits of its significand
// and the unbiased exponents of its smallest and largest normal numbers.
struct Format {
  int precision;
  int minExponent;
  int maxExponent;
};
inline constexpr Format kExtendedFormat{64, 1 - kExtendedBias, kExtendedBias};
inline constexpr Format kDoubleFormat{kDoubleFractionBits + 1, 1 - kDoubleBias, kDoubleBias};

// The places a double's significand, its integer bit included, moves up to
// fill an extended one.
inline constexpr int kDoubleToExtendedShift = kExtendedFormat.precision - kDoubleFormat.precision;

// The magnitude of a finite double, exactly, from its fields; denormals are
// normalized.
//   (true, 0x400, 0x4000000000000), that is -2.5 -> (0xA000000000000000, -62)
constexpr BinaryValue MagnitudeOf(DoubleFields x) {
  assert(x.exponentField != kDoubleExponentMask);
  if (x.exponentField != 0) {
    return {(x.fraction | std::uint64_t{1} << kDoubleFractionBits) << kDoubleToExtendedShift,
            x.exponentField - kDoubleBias - kDoubleFractionBits - kDoubleToExtendedShift};
  }
  // Zero, or a denormal: fraction × 2^-1074.
  const BinaryValue denormal = FromInteger(x.fraction);
  return x.fraction == 0 ? denormal
                         : BinaryValue{denormal.significand,
                                       denormal.exponent + 1 - kDoubleBias - kDoubleFractionBits};
}

// A double's fields moved into the wider ones, exactly, as the x87's load
// makes it: a denormal double becomes a normal extended number, and a NaN
// keeps its payload, signalling or quiet.
//   -2.5 -> (0xA000000000000000, 0xC000)
constexpr ExtendedFields WidenDouble(double d) {
  const DoubleFields x = DecodeDouble(d);
  if (x.exponentField == kDoubleExponentMask) {
    return WithSign(x.negative, kExponentMask, kIntegerBit | x.fraction << kDoubleToExtendedShift);
  }
  return FieldsOf(MagnitudeOf(x), x.negative);
}

}  // namespace intersect::arithmetic
