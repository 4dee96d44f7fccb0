// The one seam of the program's arithmetic: the 80-bit extended type with its
// operations, the rounding store into a double, the square root, the arc
// tangent and the sine and cosine, and the trap policy. Every formula of the
// program is written against this header; which arithmetic stands behind it
// is chosen when the build is configured:
//   - the x87 unit itself (extended_x87.h), the default on x86;
//   - the same arithmetic in software (extended_soft.h), bit for bit the
//     x87's, on every other processor.
// Both follow the one trap policy of exception_flags.h: invalid operation,
// division by zero and overflow trap; underflow, denormal operands and
// inexact results stay silent.
#pragma once

#include <cassert>
#include <cstdint>

#include "arithmetic/extended_format.h"

#ifdef INTERSECT_SOFT_EXTENDED
#include "arithmetic/extended_soft.h"
#else
#include "arithmetic/extended_x87.h"
#endif

namespace intersect::arithmetic {

// Rounds `value` to double at a real store into `target`; a value beyond
// the double's range is the overflow trap, taken at this store (on the x87,
// with any trap still pending from the arithmetic before).
void StoreDouble(double& target, Extended value);
// Correctly rounded; a negative operand is the invalid-operation trap.
Extended SquareRoot(Extended x);
// The angle of the vector (x, y) in radians, in [-pi, pi]: on the x87 its
// fpatan, in software correctly rounded.
Extended ArcTangent2(Extended y, Extended x);
// For |x| < 2^63, the range the x87 reduces itself; beyond, the operand
// comes back unchanged, as from the x87.
Extended Cosine(Extended x);
Extended Sine(Extended x);

// significand × 2^exponent, for a significand whose top bit is set.
//   (0x8000000000000000, -63) -> 1      (0xA000000000000000, -60) -> 10
constexpr Extended Scaled(std::uint64_t significand, int exponent) {
  assert((significand & kIntegerBit) != 0);
  return Extended::FromFields(FieldsOf({significand, exponent}, false));
}

inline constexpr Extended kInfinity =
    Extended::FromFields(WithSign(false, kExponentMask, kIntegerBit));

// e with x = m × 2^e and 1 <= m < 2, for a normal nonzero x.
inline int BinaryExponent(Extended x) {
  assert(Classify(x.Fields()) == ExtendedClass::kNormal);
  return ExponentField(x.Fields()) - kExtendedBias;
}

// The 64 significand bits, the explicit integer bit included.
inline std::uint64_t Significand(Extended x) { return x.Fields().significand; }

// The arc tangent in (-pi/2, pi/2): the angle of the vector (1, x).
inline Extended ArcTangent(Extended x) { return ArcTangent2(x, Extended(1.0)); }

}  // namespace intersect::arithmetic

namespace intersect {
// The program's own code reads as arithmetic on this one type.
using arithmetic::Extended;
}  // namespace intersect
