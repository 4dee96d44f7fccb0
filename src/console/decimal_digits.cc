#include "console/decimal_digits.h"

#include <cstdint>
#include <cstring>

#include "console/power_of_ten.h"
#include "platform/extended.h"

namespace intersect {

ScaledMagnitude ScaleIntoOneToSixteen(Extended magnitude) {
  ScaledMagnitude scaled{magnitude, 0};
  while (scaled.significand != 0.0) {
    // >> on a negative product rounds towards minus infinity: the floor.
    const int guess = (platform::BinaryExponent(scaled.significand) * 19728) >> 16;
    if (guess == 0) break;
    scaled.exponent += guess;
    scaled.significand = ScaleByPowerOfTen(scaled.significand, -guess);
  }
  return scaled;
}

namespace {

// "00", "01", ..., "99" one after the other.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// s in [10, 16) or a rounding carry gives a 19th digit, a leading 1.
constexpr std::uint64_t kCarryBound = 1'000'000'000'000'000'000;  // 10^18

// s × 10^17 rounded to a whole number, ties to even. Below 1.6 × 10^18 < 2^63
// the sum with 2^63 lands where the unit in the last place is 1, so the
// addition itself does the rounding and the integer sits in the significand.
std::uint64_t ScaledInteger(Extended s) {
  constexpr Extended kTwoTo63 = platform::Scaled(0x8000000000000000, 0);
  const Extended product = s * SmallPowerOfTen(17);
  return platform::Significand(product + kTwoTo63) - (std::uint64_t{1} << 63);
}

void RoundAt(DecimalDigits& digits, int count) {
  const bool up = digits.digit[count] >= '5';
  for (int i = count; i < kGeneratedDigits; ++i) digits.digit[i] = '0';
  if (!up) return;
  for (int i = count - 1; i >= 0; --i) {
    if (digits.digit[i] != '9') {
      ++digits.digit[i];
      return;
    }
    digits.digit[i] = '0';
  }
  digits.carry = true;
}

}  // namespace

DecimalDigits GenerateDigits(Extended s, int count) {
  std::uint64_t t = ScaledInteger(s);
  DecimalDigits digits{t >= kCarryBound, {}};
  if (digits.carry) t -= kCarryBound;
  // Two digits a step: half as many divisions, each by 100.
  for (int i = kGeneratedDigits - 2; i >= 0; i -= 2, t /= 100) {
    std::memcpy(digits.digit + i, kDigitPairs + 2 * (t % 100), 2);
  }
  if (count < kGeneratedDigits) RoundAt(digits, count);
  return digits;
}

}  // namespace intersect
