// The digit generator behind fixed-point output: a magnitude scaled into
// [1, 16) by a power of ten, then 18 decimal digits from one exact integer.
#pragma once

#include "platform/extended.h"

namespace intersect {

struct ScaledMagnitude {
  Extended significand;  // in [1, 16), or 0
  int exponent;          // decimal: magnitude ≈ significand × 10^exponent
};

// Scales a nonnegative finite magnitude into [1, 16) by powers of ten,
// guessing each power from the binary exponent with 19728 / 2^16, just below
// log10(2), so that no guess overshoots.
//   1234.5678 -> (1.2345678, 3)     0.0045 -> (4.5, -3)     0 -> (0, 0)
//   12.5      -> (12.5, 0)          (a value in [8, 16) is left as it is)
ScaledMagnitude ScaleIntoOneToSixteen(Extended magnitude);

inline constexpr int kGeneratedDigits = 18;

struct DecimalDigits {
  bool carry;                    // a leading 1 before digit[0]
  char digit[kGeneratedDigits];  // '0' to '9'
};

// The first `count` (>= 1) digits of s in [0, 16), weighted 10^0 for the
// first: s × 10^17 is rounded to an integer (ties to even), and then, for a
// count below 18, rounded half away from zero at the last digit kept, judged
// on the first dropped digit alone. Dropped digits read as '0'.
//   (1.0005, 4)  -> 1000      (0.0625, 3) -> 063       (9.9996, 4) -> 1 0000
DecimalDigits GenerateDigits(Extended s, int count);

}  // namespace intersect
