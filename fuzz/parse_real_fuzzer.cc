// ParseReal on arbitrary text, up to its first NUL. A recognizer of the
// number syntax, written apart from the parser, gives the expected error
// position; for text that fits, the sign, the saturation beyond 10^±5120,
// integers of up to 19 digits held exactly, and when the overflow trap may
// and must come. The trap can also come from a mantissa of more than about
// 4932 digits, which only text far longer than a token has. And the result
// is the same, bit for bit, as the general path's in extended arithmetic.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "arithmetic/extended.h"
#include "console/parse_real.h"
#include "fuzz_support.h"
#include "platform/traps.h"

namespace intersect::fuzz {
namespace {

// Counts stop here; every count this large means the same to the checks.
constexpr std::int64_t kSaturation = 1'000'000'000'000;

std::int64_t Saturated(std::int64_t n) { return n > kSaturation ? kSaturation : n; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the syntax says about a text, found without the parser.
struct Reading {
  int errorPosition = 0;
  bool negative = false;
  std::int64_t significantDigits = 0;  // mantissa digits from the first nonzero one
  std::int64_t leadPower = 0;          // power of ten of the first nonzero digit, before E
  std::int64_t fractionDigits = 0;
  std::int64_t exponent = 0;  // E, saturated
  std::uint64_t integer = 0;  // the mantissa digits as an integer, while 19 or fewer
};

void Mantissa(const char*& at, Reading& reading, std::int64_t& integerDigitsFromLead) {
  for (bool fraction = false;; ++at) {
    if (*at == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (!IsDigit(*at)) return;
    if (fraction) reading.fractionDigits = Saturated(reading.fractionDigits + 1);
    if (reading.significantDigits == 0 && *at == '0') continue;
    if (reading.significantDigits == 0) reading.leadPower = fraction ? -reading.fractionDigits : 0;
    if (!fraction) ++integerDigitsFromLead;
    reading.significantDigits = Saturated(reading.significantDigits + 1);
    if (reading.significantDigits <= 19) reading.integer = reading.integer * 10 + (*at - '0');
  }
}

Reading Read(const char* text) {
  Reading reading;
  const char* at = text;
  auto fail = [&] {
    reading.errorPosition = static_cast<int>(at - text) + 1;
    return reading;
  };
  while (*at == ' ') ++at;
  if (*at == '+' || *at == '-') reading.negative = *at++ == '-';
  if (*at == '\0') return fail();
  std::int64_t integerDigitsFromLead = 0;
  Mantissa(at, reading, integerDigitsFromLead);
  if (integerDigitsFromLead > 0) reading.leadPower = integerDigitsFromLead - 1;
  if (*at == 'E' || *at == 'e') {
    ++at;
    const bool negative = *at == '-';
    if (*at == '+' || *at == '-') ++at;
    if (!IsDigit(*at)) return fail();
    for (; IsDigit(*at); ++at) reading.exponent = Saturated(reading.exponent * 10 + (*at - '0'));
    if (negative) reading.exponent = -reading.exponent;
  }
  if (*at != '\0') return fail();
  return reading;
}

const char* parsedText;
ParseResult parsed;
ParseResult parsedInExtended;

void ParseBody() {
  parsed = ParseReal(parsedText);
  arithmetic::WaitFpu();
}

void ParseInExtendedBody() {
  parsedInExtended = ParseRealInExtended(parsedText);
  arithmetic::WaitFpu();
}

bool IsInfinity(Extended x) {
  return arithmetic::Classify(x.Fields()) == arithmetic::ExtendedClass::kInfinity;
}

void CheckTrap(const Reading& reading, bool trapped, platform::TrapKind kind) {
  const std::int64_t n = reading.exponent - reading.fractionDigits;
  const bool scaled = n > -5120 && n < 5120;
  const std::int64_t power = reading.leadPower + reading.exponent;  // of the value's first digit
  const bool longMantissa = reading.significantDigits >= 4932;
  const bool fits = reading.errorPosition == 0;
  if (trapped) {
    Require(kind == platform::TrapKind::kOverflow, "ParseReal raised a trap but overflow");
    Require(longMantissa || (fits && scaled && reading.significantDigits > 0 && power >= 4931),
            "ParseReal overflowed on a value well inside the extended range");
  } else {
    Require(longMantissa || !(fits && scaled && power >= 4933 && reading.significantDigits > 0),
            "ParseReal gave a value beyond the extended range without the overflow trap");
  }
}

void CheckValue(const Reading& reading) {
  const Extended value = parsed.value;
  Require(!support::IsNaN(value), "ParseReal gave a NaN");
  Require(support::SignBit(value) == reading.negative, "ParseReal gave the wrong sign");
  const std::int64_t n = reading.exponent - reading.fractionDigits;
  if (n >= 5120) {
    Require(IsInfinity(value), "a power of ten from 5120 on did not give infinity");
  } else if (n <= -5120 || reading.significantDigits == 0) {
    Require(value == 0.0, "zero digits, or a power of ten from -5120 down, did not give zero");
  } else if (n == 0 && reading.significantDigits <= 19) {
    const long double magnitude = std::fabs(Native(value));
    Require(magnitude == static_cast<long double>(reading.integer),
            "an integer of up to 19 digits was not held exactly");
  }
}

}  // namespace
}  // namespace intersect::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace intersect;
  using namespace intersect::fuzz;
  // Up to the first NUL, which ParseReal takes as the end of the text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Reading reading = Read(text.c_str());

  EnterProgramPolicy();
  parsedText = text.c_str();
  const std::optional<platform::TrapKind> trap = support::TrapIn(ParseBody);
  const bool trapped = trap.has_value();
  CheckTrap(reading, trapped, trap.value_or(platform::TrapKind::kOverflow));
  // The integer path, where it takes the text, must give the general path's
  // result to the bit; the trap, where one comes, too.
  const std::optional<platform::TrapKind> generalTrap = support::TrapIn(ParseInExtendedBody);
  Require(trap == generalTrap, "ParseReal and ParseRealInExtended trap differently");
  Require(trapped || (support::SameBits(parsed.value, parsedInExtended.value) &&
                      parsed.errorPosition == parsedInExtended.errorPosition),
          "ParseReal and ParseRealInExtended differ");
  if (!trapped) {
    Require(parsed.errorPosition == reading.errorPosition, "ParseReal failed at another position");
    if (reading.errorPosition != 0) {
      Require(parsed.value == 0.0L, "a text that does not fit gave a value other than 0");
    } else {
      CheckValue(reading);
    }
  }
  LeaveProgramPolicy();
  return 0;
}
