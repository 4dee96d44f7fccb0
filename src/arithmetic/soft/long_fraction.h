// Fixed-point fractions of a few hundred bits, for the software sine, cosine
// and arc tangent (soft_transcendental.cc): a number in [0, 1) as limbs of 64
// bits, the most significant first, and a floating form of it for values of
// any magnitude. Every operation truncates, so each result lies below the
// exact one by less than one unit of its last limb, an error the callers
// count in their bounds. How many limbs take part is an argument, not a
// template parameter: one copy of the code serves every precision.
#pragma once

#include <cstdint>

#include "arithmetic/wide_integer.h"

namespace intersect::arithmetic::soft {

// Thirteen: the product of a significand and 2/pi to 768 bits, which the
// argument reduction of the sine and cosine takes apart. The functions
// themselves compute with at most seven.
inline constexpr int kMaxLimbs = 13;

// Σ limbs[i] × 2^(-64 (i + 1)) over the limbs in use; those past them are
// ignored.
struct LongFraction {
  std::uint64_t limbs[kMaxLimbs];
};

// mantissa × 2^exponent, the mantissa in [1/2, 1) (its top bit set) or zero.
struct LongFloat {
  LongFraction mantissa;
  int exponent;
};

// a + b and a - b, modulo 1: what the subtraction of a larger b leaves is
// 1 - (b - a), as for integers in two's complement.
LongFraction Sum(const LongFraction& a, const LongFraction& b, int limbs);
LongFraction Difference(const LongFraction& a, const LongFraction& b, int limbs);
// 1 - a for a in (0, 1), and 0 for 0.
LongFraction Complement(const LongFraction& a, int limbs);

// a × b, and a / d for 0 < d < 2^32.
LongFraction Product(const LongFraction& a, const LongFraction& b, int limbs);
LongFraction Quotient(const LongFraction& a, std::uint32_t d, int limbs);

// a × 2^-places and a × 2^places, the bits shifted out lost.
LongFraction ShiftedRight(const LongFraction& a, int places, int limbs);
LongFraction ShiftedLeft(const LongFraction& a, int places, int limbs);

// The zero bits above the first one: 64 × limbs for zero.
int LeadingZeros(const LongFraction& a, int limbs);
bool IsZero(const LongFraction& a, int limbs);

// a as a LongFloat: shifted until its top bit is set. a is not zero.
LongFloat Normalized(const LongFraction& a, int exponent, int limbs);

// num / den as a LongFloat, bit by bit, for nonzero num and den below
// 2^126 and num no longer than den, so that the quotient lies below 2.
LongFloat Ratio(Wide num, Wide den, int limbs);

// The first `limbs` limbs of a table constant.
LongFraction FromLimbs(const std::uint64_t* table, int limbs);

}  // namespace intersect::arithmetic::soft
