// The oracle of the software fpatan, fsin and fcos: MPFR, correctly rounded
// to the x87's 64-bit significand, within its exponent range and with its
// gradual underflow, and the flags the x87 raises with such a result
// (inexact, underflow for a tiny inexact one, denormal for a denormal
// operand). For the operands the functions compute, not their table of
// special ones: ArcTangent2 takes zeros, infinities, denormals and normals;
// Sine and Cosine take zeros, denormals and normals below 2^63.
#pragma once

#include "arithmetic/soft/soft_float.h"

namespace intersect::arithmetic::soft::reference {

Result ArcTangent2(ExtendedFields y, ExtendedFields x);
Result Sine(ExtendedFields a);
Result Cosine(ExtendedFields a);

}  // namespace intersect::arithmetic::soft::reference
