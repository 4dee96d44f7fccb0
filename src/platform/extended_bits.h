// The fields of an 80-bit extended value: a sign, a 15-bit biased exponent
// and a 64-bit significand whose top bit, the integer bit, is explicit. In
// memory the significand comes first, then sign and exponent; any bytes
// after those ten are padding and not part of the value.
#pragma once

#include <cstdint>
#include <cstring>

namespace intersect::platform {

inline constexpr int kExtendedBias = 16383;

struct ExtendedFields {
  std::uint16_t signExponent;  // the sign in bit 15
  std::uint64_t significand;
};

inline ExtendedFields FieldsOf(long double x) {
  ExtendedFields fields;
  std::memcpy(&fields.significand, &x, sizeof fields.significand);
  std::memcpy(&fields.signExponent, reinterpret_cast<const char*>(&x) + 8,
              sizeof fields.signExponent);
  return fields;
}

inline long double FromFields(ExtendedFields fields) {
  long double x = 0.0L;
  std::memcpy(&x, &fields.significand, sizeof fields.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &fields.signExponent, sizeof fields.signExponent);
  return x;
}

// e with x = m × 2^e and 1 <= m < 2, for a normal nonzero x.
inline int BinaryExponent(long double x) {
  return (FieldsOf(x).signExponent & 0x7FFF) - kExtendedBias;
}

// The 64 significand bits, the explicit integer bit included.
inline std::uint64_t Significand(long double x) { return FieldsOf(x).significand; }

// Read from the bits, without an arithmetic instruction that could trap.
inline bool SignBit(long double x) { return (FieldsOf(x).signExponent & 0x8000) != 0; }

inline bool IsNan(long double x) {
  const ExtendedFields fields = FieldsOf(x);
  constexpr std::uint64_t kFraction = ~(std::uint64_t{1} << 63);
  return (fields.signExponent & 0x7FFF) == 0x7FFF && (fields.significand & kFraction) != 0;
}

inline bool SameBits(long double a, long double b) {
  const ExtendedFields x = FieldsOf(a);
  const ExtendedFields y = FieldsOf(b);
  return x.signExponent == y.signExponent && x.significand == y.significand;
}

}  // namespace intersect::platform
