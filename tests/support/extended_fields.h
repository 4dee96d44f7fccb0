// Extended values as their fields, in the tests and fuzz targets of the
// software arithmetic, which take no arithmetic type: comparing two bit for
// bit, the classes no operation computes with, and the distance of two
// values in units in the last place.
#pragma once

#include <cstdint>

#include "arithmetic/extended_format.h"
#include "arithmetic/wide_integer.h"

namespace intersect::support {

using arithmetic::ExtendedFields;

inline bool SameBits(ExtendedFields x, ExtendedFields y) {
  return x.significand == y.significand && x.signExponent == y.signExponent;
}

inline bool IsNaNOrUnsupported(ExtendedFields x) {
  return arithmetic::IsNaNOrUnsupported(arithmetic::Classify(x));
}

// The place of a finite value's magnitude among all finite magnitudes, in
// order: 0 for zero, 1 for the smallest denormal, and one more for each
// next value.
inline arithmetic::Wide MagnitudePlace(ExtendedFields x) {
  const int field = arithmetic::ExponentField(x);
  if (field == 0) return x.significand;
  return (arithmetic::Wide{static_cast<std::uint64_t>(field - 1)} << 63) + x.significand;
}

// How many steps apart two finite values are among all finite values, the
// two zeros counted as one: 0 for the same value, 1 for neighbours.
//   (1, the next value above 1) -> 1      (smallest denormal, its negation) -> 2
inline arithmetic::Wide UlpDistance(ExtendedFields a, ExtendedFields b) {
  const arithmetic::Wide p = MagnitudePlace(a);
  const arithmetic::Wide q = MagnitudePlace(b);
  if (arithmetic::IsNegative(a) != arithmetic::IsNegative(b)) return p + q;
  return p > q ? p - q : q - p;
}

}  // namespace intersect::support
