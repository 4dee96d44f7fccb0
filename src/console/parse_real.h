// Converting number text to an extended value, with a fixed syntax that does
// not depend on the locale:
//
//   [spaces] [+|-] digits* [. digits*] [(E|e) [+|-] digit digits*]
//
// The mantissa may be empty, but the text may not end after the sign.
#pragma once

#include "arithmetic/extended.h"

namespace intersect {

struct ParseResult {
  Extended value;     // 0 when the text does not fit the syntax
  int errorPosition;  // 0, or the 1-based position of the first misfit
};

// Converts a NUL-terminated text; the terminator counts as the character
// after the last one.
//   "12.5"    -> 12.5          "-3.25E2" -> -325        "+1e+2" -> 100
//   ".5"      -> 0.5           "5.e3"    -> 5000        "."     -> 0
//   "-."      -> -0            "+.e-3"   -> 0
//   "1e5120"  -> +infinity     "1e-5120" -> +0
//   "12,5"    -> error at 3    "1e"      -> error at 3  ""      -> error at 1
// Each digit updates the value as v × 10 + d in extended, so up to 19 digits
// are held exactly; the exponent then scales once through the tables. Where
// that arithmetic is exact, or one correctly rounded step, integers do it
// (see parse_real.cc); the result is the same to the bit.
ParseResult ParseReal(const char* text);
// The same result, always by the extended arithmetic: the general path,
// which the tests compare with the integer one.
ParseResult ParseRealInExtended(const char* text);

}  // namespace intersect
