// Extended values in the tests and fuzz targets: how GoogleTest prints them,
// comparing them bit for bit, their sign and their class read from the bits
// without an instruction that could trap, pi, and a double from one without
// the program's store in the way of a test's own check.
#pragma once

#include <cstdio>
#include <ostream>

#include "arithmetic/extended.h"
#include "tests/support/extended_fields.h"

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

inline bool SameBits(Extended a, Extended b) { return SameBits(a.Fields(), b.Fields()); }

inline bool SignBit(Extended x) { return arithmetic::IsNegative(x.Fields()); }

inline bool IsNaN(Extended x) { return arithmetic::IsNaN(arithmetic::Classify(x.Fields())); }

// pi rounded to extended, as the x87's fldpi loads it.
inline constexpr Extended kPi = arithmetic::Scaled(0xC90FDAA22168C235, -62);

inline double ToDouble(Extended x) {
  double d;
  arithmetic::StoreDouble(d, x);
  return d;
}

}  // namespace intersect::support
