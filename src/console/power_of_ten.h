// Multiplying and dividing extended values by powers of ten, through three
// tables of extended constants: at most three roundings whatever the power.
#pragma once

#include <cstdint>
#include "arithmetic/extended.h"

namespace intersect {

// Beyond this magnitude of n every value is out of the extended range.
inline constexpr std::int32_t kPowerOfTenLimit = 5120;

// v × 10^n, each partial product rounded to extended.
//   n = 0            -> v
//   n >= 5120        -> +infinity, whatever v is (zero included)
//   n <= -5120       -> +0, whatever v is
//   (1, 2)           -> 100
//   (1, -1)          -> 0.1 rounded once
//   (1, 4933)        -> the overflow trap
// Small results become denormals or zero without a trap.
Extended ScaleByPowerOfTen(Extended v, std::int32_t n);

// The extended value nearest to 10^n, for 0 <= n < 32; exact up to 10^27.
Extended SmallPowerOfTen(int n);

}  // namespace intersect
