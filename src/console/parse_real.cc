#include "console/parse_real.h"

#include <cstdint>

#include "arithmetic/integer_scaling.h"
#include "console/power_of_ten.h"

namespace intersect {
namespace {

// Counts and exponents stop growing here: any power of ten this far beyond
// the tables saturates the same way, and the arithmetic cannot overflow.
constexpr std::int64_t kExponentCeiling = 1'000'000'000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Cursor {
  const char* start;
  const char* at;

  int Position() const { return static_cast<int>(at - start) + 1; }
  bool Take(char c) { return *at == c ? (++at, true) : false; }
  bool TakeSign() { return *at == '+' || *at == '-' ? (++at, true) : false; }
};

struct Mantissa {
  Extended value = 0.0;
  std::int64_t fractionDigits = 0;
};

void AccumulateDigitsInExtended(Cursor& cursor, Mantissa& mantissa, bool fraction) {
  for (; IsDigit(*cursor.at); ++cursor.at) {
    mantissa.value = mantissa.value * 10.0 + Extended(*cursor.at - '0');
    if (fraction && mantissa.fractionDigits < kExponentCeiling) ++mantissa.fractionDigits;
  }
}

Mantissa ReadMantissa(Cursor& cursor) {
  Mantissa mantissa;
  AccumulateDigitsInExtended(cursor, mantissa, false);
  if (cursor.Take('.')) AccumulateDigitsInExtended(cursor, mantissa, true);
  return mantissa;
}

// Reads "E", a sign and at least one digit; false when the letter is there
// but the digits are not.
bool ReadExponent(Cursor& cursor, std::int64_t& exponent) {
  exponent = 0;
  if (!cursor.Take('E') && !cursor.Take('e')) return true;
  const bool negative = *cursor.at == '-';
  cursor.TakeSign();
  if (!IsDigit(*cursor.at)) return false;
  for (; IsDigit(*cursor.at); ++cursor.at) {
    exponent = exponent * 10 + (*cursor.at - '0');
    if (exponent > kExponentCeiling) exponent = kExponentCeiling;
  }
  if (negative) exponent = -exponent;
  return true;
}

std::int32_t ClampToPowerRange(std::int64_t n) {
  if (n >= kPowerOfTenLimit) return kPowerOfTenLimit;
  if (n <= -kPowerOfTenLimit) return -kPowerOfTenLimit;
  return static_cast<std::int32_t>(n);
}

// Out of line: the short path, inlined in ParseReal, then needs fewer
// registers saved on every call.
[[gnu::noinline]] ParseResult ParseInExtended(const char* text) {
  Cursor cursor{text, text};
  while (*cursor.at == ' ') ++cursor.at;
  const bool negative = *cursor.at == '-';
  cursor.TakeSign();
  if (*cursor.at == '\0') return {0.0, cursor.Position()};

  const Mantissa mantissa = ReadMantissa(cursor);
  std::int64_t exponent;
  if (!ReadExponent(cursor, exponent) || *cursor.at != '\0') {
    return {0.0, cursor.Position()};
  }
  const Extended magnitude =
      ScaleByPowerOfTen(mantissa.value, ClampToPowerRange(exponent - mantissa.fractionDigits));
  return {negative ? -magnitude : magnitude, 0};
}

// The digit value of c, or 10 and more for any other character.
std::uint64_t DigitValue(char c) {
  return std::uint64_t{static_cast<unsigned char>(c)} - std::uint64_t{'0'};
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

// The short path's exponent: "E" or "e", a sign, one or two digits and the
// end of the text; any other text is read by the general path. Out of line:
// few numbers have one, and the short path keeps fewer registers without it.
[[gnu::noinline]] ParseResult ParseShortWithExponent(const char* text, const char* at,
                                                     ShortNumber number) {
  if (*at != 'E' && *at != 'e') return ParseInExtended(text);
  const bool negative = *(++at) == '-';
  if (*at == '+' || *at == '-') ++at;
  std::uint64_t magnitude = 0;
  const char* end = AccumulateDigitsInInteger(at, magnitude);
  if (end == at || end - at > 2 || *end != '\0') return ParseInExtended(text);
  number.power += negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
  if (number.power < -arithmetic::kLargestIntegerPower ||
      number.power > arithmetic::kLargestIntegerPower) {
    return ParseInExtended(text);
  }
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
  ShortNumber number{0, 0, *at == '-'};
  at += (*at == '+' || *at == '-') ? 1 : 0;
  const char* start = at;
  at = AccumulateDigitsInInteger(at, number.integer);
  int digits = static_cast<int>(at - start);
  if (*at == '.') {
    const char* decimals = ++at;
    at = AccumulateDigitsInInteger(at, number.integer);
    number.power = -static_cast<int>(at - decimals);
    digits -= number.power;
  }
  // From 1 to 19 digits, in one comparison.
  if (static_cast<unsigned>(digits) - 1 >= unsigned{arithmetic::kLargestIntegerPower}) {
    return ParseInExtended(text);
  }
  if (*at != '\0') return ParseShortWithExponent(text, at, number);
  return DecimalResult(number);
}

ParseResult ParseRealInExtended(const char* text) { return ParseInExtended(text); }

}  // namespace intersect
