#include "console/parse_real.h"

#include <cstdint>

#include "arithmetic/integer_scaling.h"
#include "console/power_of_ten.h"

namespace intersect {
namespace {

using arithmetic::kLargestIntegerPower;

// Counts and exponents stop growing here: any power of ten this far beyond
// the tables saturates the same way, and the arithmetic cannot overflow.
constexpr std::int64_t kExponentCeiling = 1'000'000'000;

// The digit value of c, or 10 and more for any other character. This and
// the Take functions below are the only places that recognise a digit, a
// sign, the point or an exponent letter, on both paths.
std::uint64_t DigitValue(char c) {
  return std::uint64_t{static_cast<unsigned char>(c)} - std::uint64_t{'0'};
}

bool IsDigit(char c) { return DigitValue(c) < 10; }

// Takes `c` if it stands at `at`.
bool Take(const char*& at, char c) { return *at == c ? (++at, true) : false; }

// Takes a sign if one stands at `at`; true for a minus.
bool TakeSign(const char*& at) {
  const bool negative = *at == '-';
  if (negative || *at == '+') ++at;
  return negative;
}

bool TakeExponentLetter(const char*& at) { return Take(at, 'E') || Take(at, 'e'); }

// Reads the letter, a sign and at least one digit into `exponent`, which
// saturates at kExponentCeiling; without the letter, the exponent is 0.
// False when the letter is there but the digits are not.
bool ReadExponent(const char*& at, std::int64_t& exponent) {
  exponent = 0;
  if (!TakeExponentLetter(at)) return true;
  const bool negative = TakeSign(at);
  if (!IsDigit(*at)) return false;
  for (std::uint64_t digit; (digit = DigitValue(*at)) < 10; ++at) {
    exponent = exponent * 10 + static_cast<std::int64_t>(digit);
    if (exponent > kExponentCeiling) exponent = kExponentCeiling;
  }
  if (negative) exponent = -exponent;
  return true;
}

struct Mantissa {
  Extended value = 0.0;
  std::int64_t fractionDigits = 0;
};

// Reads the digits at `at` into the mantissa; returns the first character
// after them.
const char* AccumulateDigitsInExtended(const char* at, Mantissa& mantissa, bool fraction) {
  for (std::uint64_t digit; (digit = DigitValue(*at)) < 10; ++at) {
    mantissa.value = mantissa.value * 10.0 + Extended(static_cast<int>(digit));
    if (fraction && mantissa.fractionDigits < kExponentCeiling) ++mantissa.fractionDigits;
  }
  return at;
}

const char* ReadMantissa(const char* at, Mantissa& mantissa) {
  at = AccumulateDigitsInExtended(at, mantissa, false);
  if (Take(at, '.')) at = AccumulateDigitsInExtended(at, mantissa, true);
  return at;
}

std::int32_t ClampToPowerRange(std::int64_t n) {
  if (n >= kPowerOfTenLimit) return kPowerOfTenLimit;
  if (n <= -kPowerOfTenLimit) return -kPowerOfTenLimit;
  return static_cast<std::int32_t>(n);
}

// The result of a text that does not fit the syntax at `at`.
ParseResult Misfit(const char* text, const char* at) {
  return {0.0, static_cast<int>(at - text) + 1};
}

// Out of line: the short path, inlined in ParseReal, then needs fewer
// registers saved on every call.
[[gnu::noinline]] ParseResult ParseInExtended(const char* text) {
  const char* at = text;
  while (*at == ' ') ++at;
  const bool negative = TakeSign(at);
  if (*at == '\0') return Misfit(text, at);

  Mantissa mantissa;
  at = ReadMantissa(at, mantissa);
  std::int64_t exponent;
  if (!ReadExponent(at, exponent) || *at != '\0') return Misfit(text, at);
  const Extended magnitude =
      ScaleByPowerOfTen(mantissa.value, ClampToPowerRange(exponent - mantissa.fractionDigits));
  return {negative ? -magnitude : magnitude, 0};
}

// Reads the digits at `at` into `integer`, which wraps past 19 of them;
// returns the first character after them.
const char* AccumulateDigitsInInteger(const char* at, std::uint64_t& integer) {
  for (std::uint64_t digit; (digit = DigitValue(*at)) < 10; ++at) integer = integer * 10 + digit;
  return at;
}

// A short number: at most kLargestIntegerPower (19) digits, so below 10^19,
// which a 64-bit integer holds, and the power of ten that scales it.
struct ShortNumber {
  std::uint64_t integer;
  int power;
  bool negative;
};

// ±magnitude, its fields written straight into the result: on the x87 the
// unit then never loads a value from two fresh integer stores.
ParseResult ResultOf(arithmetic::BinaryValue magnitude, bool negative) {
  return {Extended(arithmetic::FieldsOf(magnitude, negative)), 0};
}

// integer × 10^power, the one correctly rounded step of ParseInExtended's
// scaling, for power <= 0 (a number without an exponent): a division alone.
ParseResult DecimalResult(ShortNumber number) {
  return ResultOf(
      arithmetic::DivideByPowerOfTen(arithmetic::FromInteger(number.integer), -number.power),
      number.negative);
}

// The same for any power.
ParseResult ShortResult(ShortNumber number) {
  if (number.power <= 0) return DecimalResult(number);
  return ResultOf(
      arithmetic::MultiplyByPowerOfTen(arithmetic::FromInteger(number.integer), number.power),
      number.negative);
}

// The short path's exponent, which must end the text and leave the power
// within 10^±19; any other text is read by the general path. Out of line:
// few numbers have one, and the short path keeps fewer registers without it.
[[gnu::noinline]] ParseResult ParseShortWithExponent(const char* text, const char* at,
                                                     ShortNumber number) {
  std::int64_t exponent;
  if (!ReadExponent(at, exponent) || *at != '\0') return ParseInExtended(text);
  const std::int64_t power = number.power + exponent;
  if (power < -kLargestIntegerPower || power > kLargestIntegerPower) return ParseInExtended(text);
  number.power = static_cast<int>(power);
  return ShortResult(number);
}

}  // namespace

// Most numbers are short, as a surveyor types them: at most 19 digits and a
// power of ten within 10^±19 once the decimals are counted. Those take the
// short path, which gives the same value as ParseInExtended: there, 19
// digits accumulate exactly (the value stays below 10^19 < 2^64), as here in
// a 64-bit integer, and the scaling is one multiplication or division by an
// exact power of ten, rounded once, as ShortResult does too. Every other
// text, valid or not (leading spaces included), is read by the general path.
// The integer part and the decimals are two loops, each with one exit.
ParseResult ParseReal(const char* text) {
  const char* at = text;
  ShortNumber number{0, 0, TakeSign(at)};
  const char* start = at;
  at = AccumulateDigitsInInteger(at, number.integer);
  int digits = static_cast<int>(at - start);
  if (Take(at, '.')) {
    const char* decimals = at;
    at = AccumulateDigitsInInteger(at, number.integer);
    number.power = -static_cast<int>(at - decimals);
    digits -= number.power;
  }
  // From 1 to 19 digits, in one comparison.
  if (static_cast<unsigned>(digits) - 1 >= unsigned{kLargestIntegerPower}) {
    return ParseInExtended(text);
  }
  if (*at != '\0') return ParseShortWithExponent(text, at, number);
  return DecimalResult(number);
}

ParseResult ParseRealInExtended(const char* text) { return ParseInExtended(text); }

}  // namespace intersect
