/*
 * Scales an extended value by a power of ten with at most one factor from each table.
 * ScaleByPowerOfTen settles a zero or out-of-range exponent first, then passes its magnitude to
 * Multiply or Divide. Both split it as small + 32·medium + 512·large, and the range check is what
 * keeps the last index at 9 or below, since 5119 / 512 = 9.
 */
#include "console/power_of_ten.h"

#include <cassert>

namespace intersect {
namespace {

using arithmetic::Scaled;

// The extended value nearest to each power of ten, ties to even, as a 64-bit
// significand and a binary exponent. Up to 10^27 = 2^27 · 5^27 (5^27 < 2^63)
// the entries are exact.
constexpr Extended kSmall[32] = {
    Scaled(0x8000000000000000, -63), Scaled(0xA000000000000000, -60),
    Scaled(0xC800000000000000, -57), Scaled(0xFA00000000000000, -54),
    Scaled(0x9C40000000000000, -50), Scaled(0xC350000000000000, -47),
    Scaled(0xF424000000000000, -44), Scaled(0x9896800000000000, -40),
    Scaled(0xBEBC200000000000, -37), Scaled(0xEE6B280000000000, -34),
    Scaled(0x9502F90000000000, -30), Scaled(0xBA43B74000000000, -27),
    Scaled(0xE8D4A51000000000, -24), Scaled(0x9184E72A00000000, -20),
    Scaled(0xB5E620F480000000, -17), Scaled(0xE35FA931A0000000, -14),
    Scaled(0x8E1BC9BF04000000, -10), Scaled(0xB1A2BC2EC5000000, -7),
    Scaled(0xDE0B6B3A76400000, -4),  Scaled(0x8AC7230489E80000, 0),
    Scaled(0xAD78EBC5AC620000, 3),   Scaled(0xD8D726B7177A8000, 6),
    Scaled(0x878678326EAC9000, 10),  Scaled(0xA968163F0A57B400, 13),
    Scaled(0xD3C21BCECCEDA100, 16),  Scaled(0x84595161401484A0, 20),
    Scaled(0xA56FA5B99019A5C8, 23),  Scaled(0xCECB8F27F4200F3A, 26),
    Scaled(0x813F3978F8940984, 30),  Scaled(0xA18F07D736B90BE5, 33),
    Scaled(0xC9F2C9CD04674EDF, 36),  Scaled(0xFC6F7C4045812296, 39),
};

// 10^(32·k) at index k; index 0 is never used.
constexpr Extended kMedium[16] = {
    1.0,
    Scaled(0x9DC5ADA82B70B59E, 43),
    Scaled(0xC2781F49FFCFA6D5, 149),
    Scaled(0xEFB3AB16C59B14A3, 255),
    Scaled(0x93BA47C980E98CE0, 362),
    Scaled(0xB616A12B7FE617AA, 468),
    Scaled(0xE070F78D3927556B, 574),
    Scaled(0x8A5296FFE33CC930, 681),
    Scaled(0xAA7EEBFB9DF9DE8E, 787),
    Scaled(0xD226FC195C6A2F8C, 893),
    Scaled(0x81842F29F2CCE376, 1000),
    Scaled(0x9FA42700DB900AD2, 1106),
    Scaled(0xC4C5E310AEF8AA17, 1212),
    Scaled(0xF28A9C07E9B09C59, 1318),
    Scaled(0x957A4AE1EBF7F3D4, 1425),
    Scaled(0xB83ED8DC0795A262, 1531),
};

// 10^(512·k) at index k; index 0 is never used.
constexpr Extended kLarge[10] = {
    1.0,
    Scaled(0xE319A0AEA60E91C7, 1637),
    Scaled(0xC976758681750C17, 3338),
    Scaled(0xB2B8353B3993A7E4, 5039),
    Scaled(0x9E8B3B5DC53D5DE5, 6740),
    Scaled(0x8CA554C020A1F0A6, 8441),
    Scaled(0xF9895D25D88B5A8B, 10141),
    Scaled(0xDD5DC8A2BF27F3F8, 11842),
    Scaled(0xC46052028A20979B, 13543),
    Scaled(0xAE3511626ED559F0, 15244),
};

// Needs 0 < n < 5120. For n = 4933 the factors are kSmall[5], kMedium[10] and kLarge[9], as 5 +
// 320 + 4608 = 4933.
Extended Multiply(Extended v, std::int32_t n) {
  v = v * kSmall[n % 32];
  if (n < 32) return v;
  // A zero middle digit is skipped: 517 uses only kSmall[5] and kLarge[1].
  if (const int b = (n / 32) % 16; b != 0) v = v * kMedium[b];
  if (n < 512) return v;
  return v * kLarge[n / 512];
}

// Takes the magnitude m of a negative exponent. Dividing by 10^m, not multiplying by a reciprocal,
// keeps divisors up to 10^27 exact, so 1 / 10 rounds once.
Extended Divide(Extended v, std::int32_t m) {
  v = v / kSmall[m % 32];
  if (m < 32) return v;
  if (const int b = (m / 32) % 16; b != 0) v = v / kMedium[b];
  if (m < 512) return v;
  return v / kLarge[m / 512];
}

}  // namespace

Extended ScaleByPowerOfTen(Extended v, std::int32_t n) {
  if (n == 0) return v;
  if (n >= kPowerOfTenLimit) return arithmetic::kInfinity;
  // Both limits are tested before -n is formed, so the negation below cannot overflow, even for
  // the lowest 32-bit value.
  if (n <= -kPowerOfTenLimit) return 0.0;
  return n > 0 ? Multiply(v, n) : Divide(v, -n);
}

Extended SmallPowerOfTen(int n) {
  // With NDEBUG defined this check disappears, and the caller alone keeps n inside the table.
  assert(n >= 0 && n < 32);
  return kSmall[n];
}

}  // namespace intersect
