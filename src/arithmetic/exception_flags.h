// The exception flags of an extended operation, as the bits of the x87
// status word, and the program's policy on them: which conditions trap, that
// is end the program where they arise, and which stay silent. The x87 unit
// reads the policy through its control word (extended_x87.h), the software
// arithmetic through its check of each result's flags (extended_soft.cc).
#pragma once

namespace intersect::arithmetic {

enum ExceptionFlag : unsigned {
  kInvalid = 0x01,
  kDenormal = 0x02,
  kZeroDivide = 0x04,
  kOverflow = 0x08,
  kUnderflow = 0x10,
  kInexact = 0x20,
};
inline constexpr unsigned kAllExceptions = 0x3F;

// Invalid operation, division by zero and overflow trap; a denormal operand,
// underflow and an inexact result are silent.
inline constexpr unsigned kTrappingExceptions = kInvalid | kZeroDivide | kOverflow;

}  // namespace intersect::arithmetic
