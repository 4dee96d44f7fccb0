// The x87's loads of a double (fldl) and of a 64-bit integer (fildll) in
// software, with the flags the unit raises, for the tests and the fuzz target
// that hold the software arithmetic to the x87. The program loads no value
// this way: its extended value of a double is WidenDouble's, without flags,
// and number entry builds its values from FromInteger. Both are what these
// loads are made of, so that checking a load against the unit checks them.
#pragma once

#include <cstdint>

#include "arithmetic/exception_flags.h"
#include "arithmetic/extended_format.h"
#include "arithmetic/soft/soft_float.h"

namespace intersect::support {

// Exact but for a signalling NaN, which is quieted with kInvalid; a
// denormal double is a denormal operand.
//   -2.5 -> (0xA000000000000000, 0xC000), no flag
inline arithmetic::soft::Result FromDouble(double d) {
  using namespace arithmetic;
  const ExtendedFields x = WidenDouble(d);
  if (Classify(x) == ExtendedClass::kSignallingNaN) return {Quieted(x), kInvalid};
  const DoubleFields fields = DecodeDouble(d);
  const bool denormal = fields.exponentField == 0 && fields.fraction != 0;
  return {x, denormal ? unsigned{kDenormal} : 0U};
}

// Always exact.
//   -1 -> (0x8000000000000000, 0xBFFF)
inline arithmetic::ExtendedFields FromInt64(std::int64_t n) {
  const bool negative = n < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return arithmetic::FieldsOf(arithmetic::FromInteger(magnitude), negative);
}

}  // namespace intersect::support
