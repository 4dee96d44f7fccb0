// The transcendental functions of soft_float.h computed once, with a chosen
// number of limbs of 64 bits (2 to 7), and whether that precision decided
// the rounding. ArcTangent2, Sine and Cosine take two limbs, and five where
// two do not decide; tests check each precision against an oracle.
#pragma once

#include "arithmetic/soft/soft_float.h"

namespace intersect::arithmetic::soft {

struct Attempt {
  Result result;
  bool settled;  // the error bound lies on one side of the rounding
};

Attempt ArcTangent2With(ExtendedFields y, ExtendedFields x, int limbs);
Attempt SineWith(ExtendedFields a, int limbs);
Attempt CosineWith(ExtendedFields a, int limbs);

}  // namespace intersect::arithmetic::soft
