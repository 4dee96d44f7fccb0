#include "console/parse_real.h"

#include <cstdint>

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

void AccumulateDigits(Cursor& cursor, Mantissa& mantissa, bool fraction) {
  for (; IsDigit(*cursor.at); ++cursor.at) {
    mantissa.value = mantissa.value * 10.0 + Extended(*cursor.at - '0');
    if (fraction && mantissa.fractionDigits < kExponentCeiling) ++mantissa.fractionDigits;
  }
}

Mantissa ReadMantissa(Cursor& cursor) {
  Mantissa mantissa;
  AccumulateDigits(cursor, mantissa, false);
  if (cursor.Take('.')) AccumulateDigits(cursor, mantissa, true);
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

}  // namespace

ParseResult ParseReal(const char* text) {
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

}  // namespace intersect
