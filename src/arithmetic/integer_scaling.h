// The few extended operations of the number conversions, done on the bits in
// integer arithmetic: multiplying and dividing by a power of ten up to 10^19,
// and rounding to a whole number.
//
// Why the results are the extended unit's, bit for bit: the powers up to
// 10^19 are exact in a 64-bit significand, and the values here stay far from
// both ends of the exponent range, so each operation of the unit is the
// exact result rounded once to 64 bits, to nearest with ties to even, under
// the program's control word. The functions below compute that same exact
// result in 128-bit integers and round it the same way; there is only one
// correctly rounded value. Nothing here traps or sets a flag: an operation
// whose operands are out of this safe range is not done here at all (see
// FitsScaling).
//
// The definitions are inline: they are the inner steps of the conversions'
// fast paths, a handful of instructions each.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "arithmetic/extended_format.h"
#include "arithmetic/wide_integer.h"

namespace intersect::arithmetic {

// The largest n with 10^n below 2^64.
constexpr int LargestPowerOfTenIn64Bits() {
  int n = 0;
  for (std::uint64_t power = 1; power <= UINT64_MAX / 10; power *= 10) ++n;
  return n;
}

// The powers this arithmetic scales by, 10^0 to 10^19: 10^19 < 2^64 =
// 18446744073709551616 < 10^20. Every one of them, and every integer of up
// to 19 decimal digits, is exact in a 64-bit significand.
inline constexpr int kLargestIntegerPower = LargestPowerOfTenIn64Bits();
static_assert(kLargestIntegerPower == 19);

namespace integer_scaling {
inline constexpr std::uint64_t kPowersOfTen[kLargestIntegerPower + 1] = {
    1,
    10,
    100,
    1'000,
    10'000,
    100'000,
    1'000'000,
    10'000'000,
    100'000'000,
    1'000'000'000,
    10'000'000'000,
    100'000'000'000,
    1'000'000'000'000,
    10'000'000'000'000,
    100'000'000'000'000,
    1'000'000'000'000'000,
    10'000'000'000'000'000,
    100'000'000'000'000'000,
    1'000'000'000'000'000'000,
    10'000'000'000'000'000'000U,
};
}  // namespace integer_scaling

// 10^n for 0 <= n <= 19.
inline std::uint64_t IntegerPowerOfTen(int n) {
  assert(n >= 0 && n <= kLargestIntegerPower);
  return integer_scaling::kPowersOfTen[n];
}

// What RoundHalfUp gives.
struct HalfUpRounding {
  std::uint64_t whole;
  bool farFromTie;
};

// Whether x × 10^n and x / 10^n are done here: for 0 <= n <= 19 and
// |BinaryExponent(x)| below 16000 the results can neither overflow nor
// underflow (the extended range reaches 2^±16383, and 10^19 < 2^64).
inline bool FitsScaling(BinaryValue x, int n) {
  constexpr int kFarInside = 16000;
  return n >= 0 && n <= kLargestIntegerPower &&
         (x.significand == 0 ||
          (BinaryExponent(x) < kFarInside && BinaryExponent(x) > -kFarInside));
}

namespace integer_scaling {

// To nearest, ties to even: `kept` rounded on what was cut off below it,
// told as more than half of its last bit, or exactly half.
// Without branches: which way a value rounds follows its digits, and a
// branch on it would be mispredicted half the time.
inline std::uint64_t RoundNearestEven(std::uint64_t kept, bool aboveHalf, bool half) {
  return kept +
         (static_cast<std::uint64_t>(aboveHalf) | (static_cast<std::uint64_t>(half) & kept & 1));
}

// A rounded significand that wrapped past 2^64 - 1 is 2^63 one place up.
inline BinaryValue Carried(std::uint64_t rounded, int exponent) {
  return rounded == 0 ? BinaryValue{std::uint64_t{1} << 63, exponent + 1}
                      : BinaryValue{rounded, exponent};
}

// 10^n shifted up until its top bit is set, and the reciprocal that turns a
// division by it into two multiplications: floor((2^128 - 1) / normalized)
// less 2^64, which fits 64 bits because normalized >= 2^63.
struct Divisor {
  std::uint64_t normalized;
  std::uint64_t reciprocal;
  int shift;
};

constexpr Divisor MakeDivisor(std::uint64_t power) {
  const int shift = std::countl_zero(power);
  const std::uint64_t normalized = power << shift;
  return {normalized, static_cast<std::uint64_t>(~Wide{0} / normalized - (Wide{1} << 64)), shift};
}

constexpr auto MakeDivisors() {
  std::array<Divisor, kLargestIntegerPower + 1> divisors{};
  for (std::size_t n = 0; n < divisors.size(); ++n) divisors[n] = MakeDivisor(kPowersOfTen[n]);
  return divisors;
}

inline constexpr std::array<Divisor, kLargestIntegerPower + 1> kDivisors = MakeDivisors();

struct QuotientAndRemainder {
  std::uint64_t quotient;
  std::uint64_t remainder;
};

// (high × 2^64 + low) / d.normalized for high < d.normalized, so that the
// quotient fits 64 bits: the reciprocal gives a first quotient that is at
// most one too large or one too small, and the remainder, computed modulo
// 2^64, shows which (division by invariant integers with a precomputed
// reciprocal, as in Möller and Granlund's paper of that name).
inline QuotientAndRemainder DivideTwoWords(std::uint64_t high, std::uint64_t low,
                                           const Divisor& d) {
  assert(high < d.normalized);
  const Wide estimate = Wide{d.reciprocal} * high + ((Wide{high} << 64) | low);
  std::uint64_t quotient = static_cast<std::uint64_t>(estimate >> 64) + 1;
  std::uint64_t remainder = low - quotient * d.normalized;
  // The first correction is as likely as not: without a branch.
  const std::uint64_t tooLarge = remainder > static_cast<std::uint64_t>(estimate) ? 1 : 0;
  quotient -= tooLarge;
  remainder += d.normalized & (0 - tooLarge);
  if (remainder >= d.normalized) {  // rare
    ++quotient;
    remainder -= d.normalized;
  }
  return {quotient, remainder};
}

}  // namespace integer_scaling

// x × 10^n rounded to 64 bits, ties to even, for FitsScaling(x, n); zero
// stays zero.
//   (FromInteger(3), 2) -> 300
inline BinaryValue MultiplyByPowerOfTen(BinaryValue x, int n) {
  using namespace integer_scaling;
  assert(FitsScaling(x, n));
  if (x.significand == 0 || n == 0) return x;
  // The exact product has 65 to 128 bits; its top 64, rounded on the rest,
  // are the result.
  const Wide product = Wide{x.significand} * kPowersOfTen[n];
  // At least 1: the product is 2^63 × 10 or more.
  const int shift = std::max(1, 64 - std::countl_zero(static_cast<std::uint64_t>(product >> 64)));
  const auto kept = static_cast<std::uint64_t>(product >> shift);
  const Wide rest = product & ((Wide{1} << shift) - 1);
  const Wide half = Wide{1} << (shift - 1);
  return Carried(RoundNearestEven(kept, rest > half, rest == half), x.exponent + shift);
}

namespace integer_scaling {

// 10^-n as 128 bits: R = ceil(2^(128 + L) / 10^n), L = floor(log2(10^n)),
// so that 2^127 < R < 2^128; long division bit by bit, when compiling.
struct Reciprocal {
  std::uint64_t high;
  std::uint64_t low;
  int length;  // L
};

constexpr Reciprocal MakeReciprocal(std::uint64_t power) {
  const int length = 63 - std::countl_zero(power);
  Wide quotient = 0;
  Wide remainder = 0;
  for (int bit = 128 + length; bit >= 0; --bit) {
    remainder = (remainder << 1) | (bit == 128 + length ? 1 : 0);
    quotient <<= 1;
    if (remainder >= power) {
      remainder -= power;
      quotient |= 1;
    }
  }
  if (remainder != 0) ++quotient;
  return {static_cast<std::uint64_t>(quotient >> 64), static_cast<std::uint64_t>(quotient), length};
}

constexpr auto MakeReciprocals() {
  std::array<Reciprocal, kLargestIntegerPower + 1> reciprocals{};
  for (std::size_t n = 1; n < reciprocals.size(); ++n) {
    reciprocals[n] = MakeReciprocal(kPowersOfTen[n]);
  }
  return reciprocals;
}

inline constexpr std::array<Reciprocal, kLargestIntegerPower + 1> kReciprocals = MakeReciprocals();

}  // namespace integer_scaling

// x / 10^n rounded to 64 bits, ties to even, for FitsScaling(x, n).
//   (FromInteger(1), 1) -> 0.1 rounded: (0xCCCCCCCCCCCCCCCD, -67)
inline BinaryValue DivideByPowerOfTen(BinaryValue x, int n) {
  using namespace integer_scaling;
  assert(FitsScaling(x, n));
  if (x.significand == 0 || n == 0) return x;
  // Multiplied by the reciprocal instead of divided: A = floor(m × R / 2^64)
  // lies within 1 of the exact m × 2^(128 + L) / 10^n / 2^64, since R is at
  // most 1 above its exact value and the 64 bits cut from the product add
  // less than 1. Of A's 127 or 128 bits, the top 64 are the quotient and the
  // next 64 its fraction, in units of 2^-64 of the last bit, known within 2.
  // That is enough to round: the exact fraction is r / 10^n for a remainder
  // r of m × 2^t, t >= n, by 10^n = 2^n × 5^n, so r is a multiple of 2^n and
  // never nearer to one half of 10^n than 2^(n-1): the fraction stays at
  // least 2^63 / 5^n > 2^18 units away from one half. (An exact quotient may
  // read as just below a whole quotient, or just above; it rounds to itself
  // either way.)
  const Reciprocal& r = kReciprocals[n];
  const Wide upper = Wide{x.significand} * r.high;
  const Wide lower = Wide{x.significand} * r.low;
  const Wide product = upper + (lower >> 64);
  const bool full = (product >> 127) != 0;
  const auto quotient = static_cast<std::uint64_t>(full ? product >> 64 : product >> 63);
  const auto fraction =
      full ? static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product) << 1;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  return Carried(quotient + (fraction > kHalf ? 1 : 0), x.exponent - r.length - (full ? 0 : 1));
}

// value / 10^n, cut to a whole number, for 1 <= n <= 19: the same quotient
// as the division instruction's, by the reciprocal.
//   (123456, 3) -> 123
inline std::uint64_t IntegerQuotient(std::uint64_t value, int n) {
  using namespace integer_scaling;
  assert(n >= 1 && n <= kLargestIntegerPower);
  const Divisor& d = kDivisors[n];
  if (d.shift == 0) return value >= d.normalized ? 1 : 0;
  return DivideTwoWords(value >> (64 - d.shift), value << d.shift, d).quotient;
}

// The whole number nearest to x = m × 10^n / 2^shift, halves up, for
// m < 2^53, 0 <= n <= 16 and 0 <= shift <= 64 with a result below 2^64;
// `farFromTie` tells whether x lies more than 10^-margin (1 <= margin <= 17)
// away from every half-way point between two whole numbers, so that any
// value that close to x rounds the same way.
//   (3, 0, 2, 1)             -> 1 (0.75), far from a tie
//   (5, 2, 3, 3)             -> 63 (62.5 up), a tie
//   (2^52 + 1, 0, 53, 15)    -> 1 (0.5 + 2^-53 up), within 10^-15 of a tie
inline HalfUpRounding RoundHalfUp(std::uint64_t m, int n, int shift, int margin) {
  using namespace integer_scaling;
  assert(m >> 53 == 0 && n >= 0 && n <= 16 && shift >= 0 && shift <= 64);
  assert(margin >= 1 && margin <= 17);
  const Wide product = Wide{m} * kPowersOfTen[n];
  assert((product + (shift == 0 ? 0 : Wide{1} << (shift - 1))) >> shift >> 64 == 0);
  if (shift == 0) return {static_cast<std::uint64_t>(product), true};  // whole: far from ties
  const Wide one = Wide{1} << shift;
  const Wide sum = product + (one >> 1);
  const Wide fraction = sum & (one - 1);  // of (sum / 2^shift), in units of 2^-shift
  const Wide scale = kPowersOfTen[margin];
  return {static_cast<std::uint64_t>(sum >> shift),
          fraction * scale > one && (one - fraction) * scale > one};
}

// x rounded to a whole number, ties to even, for x below 2^63: what the
// unit's addition of 2^63 leaves in the significand, less 2^63.
//   2.5 -> 2      3.5 -> 4      0.5 -> 0      0.75 -> 1
inline std::uint64_t RoundToInteger(BinaryValue x) {
  if (x.significand == 0) return 0;
  assert(BinaryExponent(x) < 63);
  // Below 2^63 with the top bit set, the exponent is negative.
  const int shift = -x.exponent;
  if (shift > 64) return 0;                                                // below 1/2
  if (shift == 64) return x.significand > std::uint64_t{1} << 63 ? 1 : 0;  // 1/2 goes to 0
  const std::uint64_t kept = x.significand >> shift;
  const std::uint64_t rest = x.significand & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return integer_scaling::RoundNearestEven(kept, rest > half, rest == half);
}

}  // namespace intersect::arithmetic
