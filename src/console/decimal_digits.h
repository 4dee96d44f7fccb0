// The digit generator behind fixed-point output: a magnitude scaled into
// [1, 16) by a power of ten, then 18 decimal digits from one exact integer;
// and the one writer of an integer's decimal digits, which every number
// text takes its digits from.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "arithmetic/extended.h"
#include "arithmetic/integer_scaling.h"

namespace intersect {

struct ScaledMagnitude {
  Extended significand;  // in [1, 16), or 0
  int exponent;          // decimal: magnitude ≈ significand × 10^exponent
};

// floor(log10(2^e)), the decimal exponent of 2^e, by a slope just under
// log10(2): e × 19728 / 2^16 rounded down (19728 / 2^16 = 0.3010254, log10(2)
// = 0.3010300). The result is that exponent or one nearer to zero, never
// beyond it, so that a value scaled by the power of ten it names never
// overshoots. Tested for -16500 <= e <= 16500, every binary exponent of the
// extended format.
//   4 -> 1      10 -> 3      681 -> 204 (not 205)      -1 -> -1      -4 -> -2
constexpr int Log10Pow2NeverBeyond(int e) {
  assert(e >= -16500 && e <= 16500);
  return (e * 19728) >> 16;
}

// The same by a slope just over log10(2), 19729 / 2^16 = 0.3010406: for
// e >= 0 that exponent or one more, never less, so that it bounds the decimal
// exponent of every value below 2^e. Tested for 0 <= e <= 16500.
//   4 -> 1      10 -> 3      289 -> 87 (not 86)
constexpr int Log10Pow2NeverBelow(int e) {
  assert(e >= 0 && e <= 16500);
  return (e * 19729) >> 16;
}

// Scales a nonnegative finite magnitude into [1, 16) by powers of ten,
// guessing each power from the binary exponent with Log10Pow2NeverBeyond,
// so that no guess overshoots.
//   1234.5678 -> (1.2345678, 3)     0.0045 -> (4.5, -3)     0 -> (0, 0)
//   12.5      -> (12.5, 0)          (a value in [8, 16) is left as it is)
ScaledMagnitude ScaleIntoOneToSixteen(Extended magnitude);

// What the digits come from: s × 10^17 rounded to a whole number, ties to
// even, where s in [0, 16) is the magnitude scaled by 10^-exponent:
// magnitude ≈ integer × 10^(exponent − 17).
struct DigitSource {
  std::uint64_t integer;
  int exponent;
};

// In extended arithmetic: the magnitude scaled into [1, 16) when `scale`
// is set, or taken as it is, below 10, when it is not.
//   (1234.5678, true) -> (123456780000000000, 3)
//   (0.0625, false)   -> (6250000000000000, 0)
DigitSource ExtendedDigitSource(Extended magnitude, bool scale);

// The same steps in integers, with the same result bit for bit (see
// integer_scaling.h), for an exactly given magnitude; false, leaving
// `source` unspecified, when a step is out of the integers' reach: powers
// beyond 10^19.
bool IntegerDigitSource(arithmetic::BinaryValue magnitude, bool scale, DigitSource& source);

// "00", "01", ..., "99" one after the other.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes `value` in decimal just before `end`: every digit it has, and
// zeros in front up to `count` (>= 1) digits; returns where they start.
//   (1234, 1) -> "1234"      (7, 4) -> "0007"      (0, 1) -> "0"
inline char* PutDigits(char* end, std::uint64_t value, int count) {
  assert(count >= 1);
  // Two digits a step: half as many divisions, each by 100.
  for (; value >= 100 || count > 2; value /= 100, count -= 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (value % 100), 2);
  }
  if (value >= 10 || count == 2) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

inline constexpr int kGeneratedDigits = 18;

struct DecimalDigits {
  bool carry;                    // a leading 1 before digit[0]
  char digit[kGeneratedDigits];  // '0' to '9'
};

// The first `count` (>= 1) of the 18 digits of a source's integer (its 19th,
// a leading 1, is the carry), rounded for a count below 18 half away from
// zero at the last digit kept, judged on the first dropped digit alone.
// Dropped digits read as '0'.
//   (100050000000000000, 4) -> 1000      (6250000000000000, 3) -> 063
//   (999960000000000000, 4) -> 1 0000
DecimalDigits GenerateDigits(std::uint64_t integer, int count);

}  // namespace intersect
