#include "console/decimal_digits.h"

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

#include "arithmetic/extended.h"
#include "console/power_of_ten.h"

namespace intersect {

using arithmetic::BinaryValue;
using arithmetic::IntegerPowerOfTen;
using arithmetic::IntegerQuotient;

ScaledMagnitude ScaleIntoOneToSixteen(Extended magnitude) {
  assert(!arithmetic::IsNegative(magnitude.Fields()) &&
         arithmetic::ExponentField(magnitude.Fields()) != arithmetic::kExponentMask);
  ScaledMagnitude scaled{magnitude, 0};
  while (scaled.significand != 0.0) {
    const int guess = Log10Pow2NeverBeyond(arithmetic::BinaryExponent(scaled.significand));
    if (guess == 0) break;
    scaled.exponent += guess;
    scaled.significand = ScaleByPowerOfTen(scaled.significand, -guess);
  }
  return scaled;
}

namespace {

// s in [10, 16) or a rounding carry gives a 19th digit, a leading 1.
constexpr std::uint64_t kCarryBound = 1'000'000'000'000'000'000;  // 10^18

// s × 10^17 rounded to a whole number, ties to even. Below 1.6 × 10^18 < 2^63
// the sum with 2^63 lands where the unit in the last place is 1, so the
// addition itself does the rounding and the integer sits in the significand.
std::uint64_t ScaledInteger(Extended s) {
  constexpr Extended kTwoTo63 = arithmetic::Scaled(0x8000000000000000, 0);
  const Extended product = s * SmallPowerOfTen(17);
  return arithmetic::Significand(product + kTwoTo63) - (std::uint64_t{1} << 63);
}

}  // namespace

DigitSource ExtendedDigitSource(Extended magnitude, bool scale) {
  const ScaledMagnitude scaled =
      scale ? ScaleIntoOneToSixteen(magnitude) : ScaledMagnitude{magnitude, 0};
  return {ScaledInteger(scaled.significand), scaled.exponent};
}

bool IntegerDigitSource(BinaryValue magnitude, bool scale, DigitSource& source) {
  // ScaleIntoOneToSixteen, step for step.
  BinaryValue s = magnitude;
  int exponent = 0;
  while (scale && s.significand != 0) {
    const int guess = Log10Pow2NeverBeyond(BinaryExponent(s));
    if (guess == 0) break;
    const int power = guess > 0 ? guess : -guess;
    if (!FitsScaling(s, power)) return false;
    exponent += guess;
    s = guess > 0 ? DivideByPowerOfTen(s, power) : MultiplyByPowerOfTen(s, power);
  }
  // ScaledInteger: s is below 16 here, the product below 2^63.
  if (!FitsScaling(s, 17)) return false;
  source = {RoundToInteger(MultiplyByPowerOfTen(s, 17)), exponent};
  return true;
}

DecimalDigits GenerateDigits(std::uint64_t integer, int count) {
  assert(count >= 1 && integer < 2 * kCarryBound);
  DecimalDigits digits{integer >= kCarryBound, {}};
  std::uint64_t kept = digits.carry ? integer - kCarryBound : integer;
  if (count < kGeneratedDigits) {
    // Rounding on the first dropped digit alone is adding half a unit of the
    // last kept digit and cutting: the half carries into the kept digits
    // exactly when the first dropped digit is 5 or more.
    const int dropped = kGeneratedDigits - count;
    kept = IntegerQuotient(kept + 5 * IntegerPowerOfTen(dropped - 1), dropped);
    if (kept == IntegerPowerOfTen(count)) {  // all nines, rounded up
      digits.carry = true;
      kept = 0;
    }
  }
  const int shown = count < kGeneratedDigits ? count : kGeneratedDigits;
  PutDigits(digits.digit + shown, kept, shown);
  std::memset(digits.digit + shown, '0', static_cast<std::size_t>(kGeneratedDigits - shown));
  return digits;
}

}  // namespace intersect
