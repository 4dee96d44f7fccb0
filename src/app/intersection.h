// The linear intersection: from A, B and the lengths A–P and B–P to P. Every
// formula runs in extended precision from stored doubles, and each result is
// rounded to double exactly where it is stored; a trapped condition in any
// step ends the program there.
#pragma once

#include "app/survey.h"
#include "arithmetic/extended.h"

namespace intersect {

// 200 / pi and pi / 200, with pi first rounded to extended and each quotient
// rounded to extended: 63.661977236758134305 and 0.015707963267948966192.
inline constexpr Extended gonsPerRadian = arithmetic::Scaled(0xFEA5DD5C5A4A6111, -58);
inline constexpr Extended radiansPerGon = arithmetic::Scaled(0x80ADFC90B938CE36, -69);

// The angle in [0, pi] whose cosine is x: the direction of (x, sqrt(1 − x²)).
//   1 -> 0      -1 -> pi      0 -> pi/2
// For |x| > 1 the square root is the invalid-operation trap.
Extended InverseCosine(Extended x);

// Direction A→B, the triangle's cosines and its angle at A, and the
// direction A→P as first stored (it may still be negative).
void ComputeDirections(Survey& survey);

// Lifts a negative direction A→P into [0, 400] and derives P from it.
void ComputePoint(Survey& survey);

}  // namespace intersect
