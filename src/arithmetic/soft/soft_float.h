// The x87's 80-bit extended arithmetic in software, for processors without
// the unit: the same bits and the same exception flags as the x87 under the
// control word 0x1332 (64-bit significand, rounding to nearest with ties to
// even), with every exception masked. Whether a flag ends the program is the
// caller's decision; these functions only compute.
#pragma once

#include <cstdint>

#include "arithmetic/exception_flags.h"
#include "arithmetic/extended_format.h"

namespace intersect::arithmetic::soft {

// The x87's masked response and the flags it raises. With the invalid,
// zero-divide and overflow masks clear, a result with one of those flags is
// never delivered: the program ends instead.
struct Result {
  ExtendedFields value;
  unsigned flags;
};

// The flag that an operand of the class raises in any operation that
// computes with it: kDenormal for a denormal or pseudo-denormal.
constexpr unsigned DenormalFlag(ExtendedClass c) {
  return c == ExtendedClass::kDenormal ? unsigned{kDenormal} : 0U;
}

// What an operation delivers when a NaN or an encoding the x87 does not
// support is among its operands (for one operand, pass it twice).
Result PropagateNaN(ExtendedFields a, ExtendedFields b);

Result Add(ExtendedFields a, ExtendedFields b);
Result Subtract(ExtendedFields a, ExtendedFields b);
Result Multiply(ExtendedFields a, ExtendedFields b);
Result Divide(ExtendedFields a, ExtendedFields b);  // a / b
Result SquareRoot(ExtendedFields a);

struct DoubleResult {
  double value;
  unsigned flags;
};

// The store into a double (fstp m64): one rounding to 53 bits, a denormal
// or zero below the double's range, kOverflow and infinity above it.
DoubleResult ToDouble(ExtendedFields a);

enum class Order { kLess, kEqual, kGreater, kUnordered };

// As fucomi: -0 equals +0; a NaN is unordered, and a signalling one raises
// kInvalid.
struct Comparison {
  Order order;
  unsigned flags;
};
Comparison Compare(ExtendedFields a, ExtendedFields b);

// The transcendental instructions, correctly rounded to 64 bits where the
// x87 is within an ulp of that: fpatan (the angle of the vector (x, y), in
// [-pi, pi]), fsin and fcos. Like the x87, fsin and fcos return an operand
// of magnitude 2^63 or more unchanged.
Result ArcTangent2(ExtendedFields y, ExtendedFields x);
Result Sine(ExtendedFields a);
Result Cosine(ExtendedFields a);

}  // namespace intersect::arithmetic::soft
