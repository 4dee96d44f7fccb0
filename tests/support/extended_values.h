// Extended values in the tests: how GoogleTest prints them, and a double
// from one without the program's store in the way of a test's own check.
#pragma once

#include <cstdio>
#include <ostream>

#include "platform/extended.h"

namespace intersect::platform {

// Sign and exponent, then the significand, in hexadecimal: the bits a
// failing comparison of two extended values must show.
inline void PrintTo(Extended x, std::ostream* out) {
  const ExtendedFields fields = x.Fields();
  char text[32];
  std::snprintf(text, sizeof text, "%04X:%016llX", fields.signExponent,
                static_cast<unsigned long long>(fields.significand));
  *out << text;
}

}  // namespace intersect::platform

namespace intersect::support {

inline double ToDouble(Extended x) {
  double d;
  platform::StoreDouble(d, x);
  return d;
}

}  // namespace intersect::support
