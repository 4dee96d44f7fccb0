// Extended values in the tests: how GoogleTest prints them, and a double
// from one without the program's store in the way of a test's own check.
#pragma once

#include <cstdio>
#include <ostream>

#include "arithmetic/extended.h"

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

inline double ToDouble(Extended x) {
  double d;
  arithmetic::StoreDouble(d, x);
  return d;
}

}  // namespace intersect::support
