// Real numbers as text, right-aligned in a field: fixed notation with a
// number of decimals, or exponent form for negative decimals and for
// magnitudes of 2^120 and more. The text does not depend on the locale.
#pragma once

#include <cstdint>

#include "console/output_stream.h"

namespace intersect {

// The longest number text: "-", 37 integer digits, ".", 216 decimals.
inline constexpr int kNumberTextCapacity = 255;
inline constexpr int kMostDecimals = 216;

struct NumberText {
  int length;
  char text[kNumberTextCapacity];
};

// The number text alone, without the field's spaces.
//   (1234.5678, 7, 3)   -> "1234.568"         (0.0625, 7, 3) -> "0.063"
//   (-0.0004, 7, 3)     -> "-0.000"           (2.5, 7, 0)    -> "3"
//   (1e40, 7, 3)        -> " 1.0E+0040"       (NaN, 7, 3)    -> "Nan"
//   (1234.5678, 12, -1) -> " 1.235E+0003"
// In exponent form the width decides the significant digits: width − 8,
// at least 2, at most 18.
// Where the integer arithmetic of integer_scaling.h reaches, the scaling and
// the rounding to the digit integer run there; elsewhere, in extended.
NumberText FormatFixed(double value, std::int32_t width, std::int32_t decimals);
// The same text, always by the extended arithmetic: the general path, which
// the tests compare with the integer one.
NumberText FormatFixedInExtended(double value, std::int32_t width, std::int32_t decimals);

// Appends the number text after as many spaces as the field of `width`
// needs; a text longer than the field widens it. Of a field wider than 255
// characters, the spaces in front of its last 255 go out first, 64 at a time,
// and stop once the stream has an error.
void WriteFixed(OutputStream& output, double value, std::int32_t width, std::int32_t decimals);
void WriteFixed(double value, std::int32_t width, std::int32_t decimals);

}  // namespace intersect
