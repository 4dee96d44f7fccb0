#include "arithmetic/soft/long_fraction.h"

#include <cassert>

namespace intersect::arithmetic::soft {

LongFraction Sum(const LongFraction& a, const LongFraction& b, int limbs) {
  LongFraction r{};
  std::uint64_t carry = 0;
  for (int i = limbs - 1; i >= 0; --i) {
    const std::uint64_t partial = a.limbs[i] + carry;
    carry = partial < carry ? 1 : 0;
    r.limbs[i] = partial + b.limbs[i];
    carry += r.limbs[i] < partial ? 1 : 0;
  }
  return r;
}

LongFraction Difference(const LongFraction& a, const LongFraction& b, int limbs) {
  LongFraction r{};
  std::uint64_t borrow = 0;
  for (int i = limbs - 1; i >= 0; --i) {
    const std::uint64_t subtrahend = b.limbs[i] + borrow;
    const bool wrapped = subtrahend < borrow;  // b's limb was all ones and a borrow came
    r.limbs[i] = a.limbs[i] - subtrahend;
    borrow = wrapped || a.limbs[i] < subtrahend ? 1 : 0;
  }
  return r;
}

LongFraction Complement(const LongFraction& a, int limbs) {
  return Difference(LongFraction{}, a, limbs);
}

// Schoolbook, in little-endian order inside: wide[p] weighs 2^(64 (p - 2 limbs)).
// No sum overflows: (2^64 - 1)^2 + 2 (2^64 - 1) = 2^128 - 1.
LongFraction Product(const LongFraction& a, const LongFraction& b, int limbs) {
  std::uint64_t wide[2 * kMaxLimbs] = {};
  for (int i = 0; i < limbs; ++i) {
    const Wide ai = a.limbs[limbs - 1 - i];
    std::uint64_t carry = 0;
    for (int j = 0; j < limbs; ++j) {
      const Wide t = ai * Wide(b.limbs[limbs - 1 - j]) + Wide(wide[i + j]) + Wide(carry);
      wide[i + j] = static_cast<std::uint64_t>(t);
      carry = static_cast<std::uint64_t>(t >> 64);
    }
    wide[i + limbs] = carry;
  }
  LongFraction r{};
  for (int i = 0; i < limbs; ++i) r.limbs[i] = wide[2 * limbs - 1 - i];
  return r;
}

// Long division in halves of 32 bits, so that every step is a 64-bit one on
// any processor: the rest stays below d < 2^32.
LongFraction Quotient(const LongFraction& a, std::uint32_t d, int limbs) {
  assert(d != 0);
  LongFraction r{};
  std::uint64_t rest = 0;
  for (int i = 0; i < limbs; ++i) {
    const std::uint64_t high = rest << 32 | a.limbs[i] >> 32;
    rest = high % d;
    const std::uint64_t low = rest << 32 | (a.limbs[i] & 0xFFFFFFFF);
    rest = low % d;
    r.limbs[i] = (high / d) << 32 | low / d;
  }
  return r;
}

LongFraction ShiftedRight(const LongFraction& a, int places, int limbs) {
  LongFraction r{};
  const int whole = places / 64;
  const int bits = places % 64;
  for (int i = limbs - 1; i >= whole; --i) {
    const int from = i - whole;
    r.limbs[i] = a.limbs[from] >> bits;
    if (bits != 0 && from > 0) r.limbs[i] |= a.limbs[from - 1] << (64 - bits);
  }
  return r;
}

LongFraction ShiftedLeft(const LongFraction& a, int places, int limbs) {
  LongFraction r{};
  const int whole = places / 64;
  const int bits = places % 64;
  for (int i = 0; i + whole < limbs; ++i) {
    const int from = i + whole;
    r.limbs[i] = a.limbs[from] << bits;
    if (bits != 0 && from + 1 < limbs) r.limbs[i] |= a.limbs[from + 1] >> (64 - bits);
  }
  return r;
}

int LeadingZeros(const LongFraction& a, int limbs) {
  for (int i = 0; i < limbs; ++i) {
    if (a.limbs[i] != 0) return 64 * i + std::countl_zero(a.limbs[i]);
  }
  return 64 * limbs;
}

bool IsZero(const LongFraction& a, int limbs) { return LeadingZeros(a, limbs) == 64 * limbs; }

LongFloat Normalized(const LongFraction& a, int exponent, int limbs) {
  assert(!IsZero(a, limbs));
  const int zeros = LeadingZeros(a, limbs);
  return {ShiftedLeft(a, zeros, limbs), exponent - zeros};
}

// num and den first get the same length, then num one place more if it is
// the smaller, so that num / den lies in [1, 2): its first bit is a one,
// the others come from the rest as in long division.
LongFloat Ratio(Wide num, Wide den, int limbs) {
  assert(num != 0 && den >> 126 == 0 &&
         arithmetic::LeadingZeros(num) >= arithmetic::LeadingZeros(den));
  int shift = arithmetic::LeadingZeros(num) - arithmetic::LeadingZeros(den);
  num <<= shift;
  if (num < den) {
    num <<= 1;
    ++shift;
  }
  LongFloat r{{}, 1 - shift};
  Wide rest = num - den;
  r.mantissa.limbs[0] = std::uint64_t{1} << 63;
  for (int bit = 1; bit < 64 * limbs; ++bit) {
    rest <<= 1;
    if (rest >= den) {
      rest = rest - den;
      r.mantissa.limbs[bit / 64] |= std::uint64_t{1} << (63 - bit % 64);
    }
  }
  return r;
}

LongFraction FromLimbs(const std::uint64_t* table, int limbs) {
  LongFraction r{};
  for (int i = 0; i < limbs; ++i) r.limbs[i] = table[i];
  return r;
}

}  // namespace intersect::arithmetic::soft
