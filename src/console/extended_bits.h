// The fields of an 80-bit extended value: a 15-bit biased exponent and a
// 64-bit significand whose top bit is explicit.
#pragma once

#include <cstdint>
#include <cstring>

namespace intersect {

inline constexpr int kExtendedBias = 16383;

// e with x = m × 2^e and 1 <= m < 2, for a normal nonzero x.
inline int BinaryExponent(long double x) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&x) + 8, sizeof signAndExponent);
  return (signAndExponent & 0x7FFF) - kExtendedBias;
}

// The 64 significand bits, the explicit integer bit included.
inline std::uint64_t Significand(long double x) {
  std::uint64_t significand;
  std::memcpy(&significand, &x, sizeof significand);
  return significand;
}

}  // namespace intersect
