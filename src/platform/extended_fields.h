// An extended value as its fields, apart from any arithmetic: what the seam
// and the integer arithmetic beside it share.
#pragma once

#include <cstdint>

namespace intersect::platform {

inline constexpr int kExtendedBias = 16383;

// An extended value as its fields: a sign, a 15-bit biased exponent and a
// 64-bit significand whose top bit, the integer bit, is explicit.
struct ExtendedFields {
  std::uint16_t signExponent;  // the sign in bit 15
  std::uint64_t significand;
};

}  // namespace intersect::platform
