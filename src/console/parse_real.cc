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
// returns how many there were.
int ReadDigits(const char*& at, std::uint64_t& integer) {
  const char* start = at;
  for (unsigned digit; (digit = DigitValue(*at)) < 10; ++at) integer = integer * 10 + digit;
  return static_cast<int>(at - start);
}

// An exponent of one or two digits after "E" or "e", or none; false for
// any other (a longer one, or the letter without digits).
bool ReadShortExponent(const char*& at, int& exponent) {
  if (*at != 'E' && *at != 'e') return true;
  const bool negative = *(++at) == '-';
  if (*at == '+' || *at == '-') ++at;
  std::uint64_t magnitude = 0;
  const int digits = ReadDigits(at, magnitude);
  if (digits == 0 || digits > 2) return false;
  exponent = negative ? -static_cast<int>(magnitude) : static_cast<int>(magnitude);
  return true;
}

// A short number in one pass, as a surveyor types one: at most 19 digits in
// all and a power of ten within 10^±19 once the decimals are counted. The
// same value as ParseInExtended's: there, 19 digits accumulate exactly (the
// value stays below 10^19 < 2^64), as here in a 64-bit integer, and the
// scaling is one multiplication or division by an exact power of ten, the
// one correctly rounded operation that ScaleIntegerByPowerOfTen does too.
// False for any other text, valid or not, which the general path then reads.
bool ParseShort(const char* text, Extended& value) {
  const char* at = text;
  while (*at == ' ') ++at;
  const bool negative = *at == '-';
  at += (*at == '+' || *at == '-') ? 1 : 0;
  // The mantissa's digits and its point in one loop: one exit to predict.
  const char* start = at;
  const char* point = nullptr;
  std::uint64_t integer = 0;
  for (;; ++at) {
    const std::uint64_t digit = DigitValue(*at);
    if (digit < 10) {
      integer = integer * 10 + digit;
    } else if (*at != '.' || point != nullptr) {
      break;
    } else {
      point = at;
    }
  }
  const int decimals = point == nullptr ? 0 : static_cast<int>(at - point) - 1;
  const int digits = static_cast<int>(at - start) - (point == nullptr ? 0 : 1);
  if (digits == 0 || digits > 19) return false;
  int exponent = 0;
  if (!ReadShortExponent(at, exponent)) return false;
  const int power = exponent - decimals;
  constexpr int kLargestPower = 19;  // the reach of ScaleIntegerByPowerOfTen
  if (*at != '\0' || power < -kLargestPower || power > kLargestPower) return false;
  const Extended magnitude = platform::ScaleIntegerByPowerOfTen(integer, power);
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace

ParseResult ParseReal(const char* text) {
  Extended value;
  if (ParseShort(text, value)) return {value, 0};
  return ParseInExtended(text);
}

ParseResult ParseRealInExtended(const char* text) { return ParseInExtended(text); }

}  // namespace intersect
