// Extended values in the tests and fuzz targets: how GoogleTest prints them,
// comparing them bit for bit, their sign and their class read from the bits
// without an instruction that could trap, their distance in units in the
// last place, pi, and a double from one without the program's store in the
// way of a test's own check.
#pragma once

#include <cstdio>
#include <ostream>

#include "arithmetic/extended.h"
#include "arithmetic/extended_format.h"
#include "arithmetic/wide_integer.h"

namespace intersect::arithmetic {

// Sign and exponent, then the significand, in hexadecimal: the bits a
// failing comparison of two extended values must show.
inline void PrintTo(Extended x, std::ostream* out) {
  const ExtendedFields fields = x.Fields();
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", fields.signExponent,
                static_cast<unsigned long long>(fields.significand));
  *out << text;
}

}  // namespace intersect::arithmetic

namespace intersect::support {

using arithmetic::ExtendedFields;

inline bool SameBits(ExtendedFields x, ExtendedFields y) {
  return x.significand == y.significand && x.signExponent == y.signExponent;
}
inline bool SameBits(Extended a, Extended b) { return SameBits(a.Fields(), b.Fields()); }

inline bool SignBit(Extended x) { return arithmetic::IsNegative(x.Fields()); }

inline bool IsNaN(Extended x) { return arithmetic::IsNaN(arithmetic::Classify(x.Fields())); }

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

// pi rounded to extended, as the x87's fldpi loads it.
inline constexpr Extended kPi = arithmetic::Scaled(0xC90FDAA22168C235, -62);

inline double ToDouble(Extended x) {
  double d;
  arithmetic::StoreDouble(d, x);
  return d;
}

}  // namespace intersect::support
