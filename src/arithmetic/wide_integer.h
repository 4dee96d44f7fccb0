// 128-bit unsigned integers for the arithmetic on the bits: a significand
// together with the bits shifted out below it, or the exact product of two
// significands, fits in one. Compilers for 64-bit processors have unsigned
// __int128, which Wide is where they have it; those for 32-bit processors
// (i686, armhf) have no such type, and Wide is WideInteger there: two 64-bit
// halves with only the operations the arithmetic performs, each giving the
// bits unsigned __int128 gives. Every file that needs 128 bits takes Wide.
#pragma once

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace intersect::arithmetic {

class WideInteger {
 public:
  constexpr WideInteger() = default;
  // As the conversion of a std::uint64_t to unsigned __int128, so that
  // `m | 1` and `x != 0` read as they do with the compiler's type. A negative
  // int would not be sign-extended: the arithmetic mixes in none.
  // cppcheck-suppress noExplicitConstructor
  constexpr WideInteger(std::uint64_t low) : low_(low) {}

  // high × 2^64 + low.
  static constexpr WideInteger FromHalves(std::uint64_t high, std::uint64_t low) {
    WideInteger x(low);
    x.high_ = high;
    return x;
  }
  constexpr std::uint64_t High() const { return high_; }
  constexpr std::uint64_t Low() const { return low_; }

  // The low 64 bits, as static_cast<std::uint64_t> keeps them.
  explicit constexpr operator std::uint64_t() const { return low_; }

  // Rounded to nearest, ties to even, like the compiler's own conversion:
  //   2^64 + 1 -> 0x1p64      2^128 - 1 -> 0x1p128
  explicit operator double() const {
    if (high_ == 0) return static_cast<double>(low_);
    // The top 64 bits, and a one in the lowest of them for any bit below:
    // it lies far under the double's rounding position, where it only
    // decides a tie.
    const int shift = std::countl_zero(high_);
    const WideInteger top = *this << shift;
    const std::uint64_t sticky = top.low_ != 0 ? 1 : 0;
    return std::ldexp(static_cast<double>(top.high_ | sticky), 64 - shift);
  }

  // Wrapping around at 2^128:
  //   2^128 - 1 + 1 -> 0      0 - 1 -> 2^128 - 1
  //   (2^64 - 1) × (2^64 - 1) -> 2^128 - 2^65 + 1
  friend constexpr WideInteger operator+(WideInteger a, WideInteger b) {
    const std::uint64_t low = a.low_ + b.low_;
    return FromHalves(a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low);
  }
  friend constexpr WideInteger operator-(WideInteger a, WideInteger b) {
    return FromHalves(a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_);
  }
  friend constexpr WideInteger operator*(WideInteger a, WideInteger b) {
    WideInteger product = Product(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  constexpr WideInteger& operator++() { return *this = *this + 1; }
  constexpr WideInteger& operator--() { return *this = *this - 1; }
  constexpr WideInteger& operator-=(WideInteger b) { return *this = *this - b; }

  friend constexpr WideInteger operator~(WideInteger a) { return FromHalves(~a.high_, ~a.low_); }
  friend constexpr WideInteger operator&(WideInteger a, WideInteger b) {
    return FromHalves(a.high_ & b.high_, a.low_ & b.low_);
  }
  friend constexpr WideInteger operator|(WideInteger a, WideInteger b) {
    return FromHalves(a.high_ | b.high_, a.low_ | b.low_);
  }

  // Shifts by 0 to 127 places, as for the compiler's type; the count is
  // taken modulo 128, so that a wrong one is no undefined behaviour:
  //   1 << 127 -> 2^127      2^127 >> 127 -> 1      (2^64 + 1) << 64 -> 2^64
  friend constexpr WideInteger operator<<(WideInteger a, int places) {
    const unsigned n = static_cast<unsigned>(places) % 128;
    if (n == 0) return a;
    if (n >= 64) return FromHalves(a.low_ << (n - 64), 0);
    return FromHalves(a.high_ << n | a.low_ >> (64 - n), a.low_ << n);
  }
  friend constexpr WideInteger operator>>(WideInteger a, int places) {
    const unsigned n = static_cast<unsigned>(places) % 128;
    if (n == 0) return a;
    if (n >= 64) return {a.high_ >> (n - 64)};
    return FromHalves(a.high_ >> n, a.low_ >> n | a.high_ << (64 - n));
  }
  constexpr WideInteger& operator|=(WideInteger b) { return *this = *this | b; }
  constexpr WideInteger& operator<<=(int places) { return *this = *this << places; }
  constexpr WideInteger& operator>>=(int places) { return *this = *this >> places; }

  friend constexpr bool operator==(WideInteger a, WideInteger b) = default;
  friend constexpr bool operator<(WideInteger a, WideInteger b) {
    return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
  }
  friend constexpr bool operator>(WideInteger a, WideInteger b) { return b < a; }
  friend constexpr bool operator<=(WideInteger a, WideInteger b) { return !(b < a); }
  friend constexpr bool operator>=(WideInteger a, WideInteger b) { return !(a < b); }

  // The zero bits above the highest one:  0 -> 128    1 -> 127    2^64 -> 63
  friend constexpr int LeadingZeros(WideInteger a) {
    return a.high_ != 0 ? std::countl_zero(a.high_) : 64 + std::countl_zero(a.low_);
  }

 private:
  // The full product of two 64-bit numbers from four products of 32-bit
  // halves, which a 32-bit processor multiplies directly.
  static constexpr WideInteger Product(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kHalf = 0xFFFFFFFF;
    const std::uint64_t lowLow = (a & kHalf) * (b & kHalf);
    const std::uint64_t highLow = (a >> 32) * (b & kHalf);
    const std::uint64_t lowHigh = (a & kHalf) * (b >> 32);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    // Below 3 × 2^32: the middle column cannot overflow.
    const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
    return FromHalves(highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                      (middle << 32) | (lowLow & kHalf));
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

// Declared here too, so that a qualified call finds it, as it finds the one
// for the compiler's type below.
constexpr int LeadingZeros(WideInteger a);

struct WideQuotient {
  WideInteger quotient;
  WideInteger rest;
};

// Long division in base 2: the divisor is lined up under the dividend's
// highest bit and taken away wherever it fits, one quotient bit a step.
// b is not zero.
constexpr WideQuotient DivideWithRest(WideInteger a, WideInteger b) {
  assert(b != 0);
  if (a < b) return {0, a};
  const int places = LeadingZeros(b) - LeadingZeros(a);
  WideInteger divisor = b << places;
  WideQuotient result{0, a};
  for (int step = 0; step <= places; ++step) {
    result.quotient <<= 1;
    if (result.rest >= divisor) {
      result.rest = result.rest - divisor;
      result.quotient = result.quotient | 1;
    }
    divisor >>= 1;
  }
  return result;
}

// Truncating, with the rest; b is not zero:
//   7 / 2 -> 3      7 % 2 -> 1
//   (5 × 2^64) / 3 -> 0x1'AAAAAAAAAAAAAAAA      (5 × 2^64) % 3 -> 2
constexpr WideInteger operator/(WideInteger a, WideInteger b) {
  return DivideWithRest(a, b).quotient;
}
constexpr WideInteger operator%(WideInteger a, WideInteger b) { return DivideWithRest(a, b).rest; }

// The arithmetic's 128-bit integers: the compiler's own type where it has
// one, which is faster.
#ifdef __SIZEOF_INT128__
__extension__ using Wide = unsigned __int128;

inline constexpr int LeadingZeros(Wide a) {
  const auto high = static_cast<std::uint64_t>(a >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(a));
}
#else
using Wide = WideInteger;
#endif

}  // namespace intersect::arithmetic
