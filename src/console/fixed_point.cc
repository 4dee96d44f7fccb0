#include "console/fixed_point.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <string_view>

#include "arithmetic/integer_scaling.h"
#include "console/decimal_digits.h"

namespace intersect {

using arithmetic::IntegerPowerOfTen;
namespace {

// Fixed notation stops at 10^35: for doubles, magnitudes below 2^120.
constexpr int kLargestFixedExponent = 35;
constexpr int kExponentDigits = 4;
// The most decimals of fixed notation in one step (FormatShortFixed).
constexpr int kMostShortDecimals = 15;

class TextBuilder {
 public:
  explicit TextBuilder(NumberText& out) : out_(out) { out_.length = 0; }
  void Put(char c) { out_.text[out_.length++] = c; }
  // Room for `count` more characters, to be written there.
  char* Extend(int count) {
    char* room = out_.text + out_.length;
    out_.length += count;
    return room;
  }
  void Put(std::string_view s) {
    std::copy(s.begin(), s.end(), out_.text + out_.length);
    out_.length += static_cast<int>(s.size());
  }

 private:
  NumberText& out_;
};

// Digit i (1-based) of the generated digits; beyond the 18th they are zeros.
char DigitAt(const DecimalDigits& digits, int i) {
  return i <= kGeneratedDigits ? digits.digit[i - 1] : '0';
}

// A finite double as the steps below read it, decoded once.
struct FiniteDouble {
  bool negative;
  double magnitude;               // for the comparisons with powers of ten
  arithmetic::BinaryValue exact;  // the same magnitude, its bits
};

void PutSpecialValue(TextBuilder& text, arithmetic::DoubleFields fields) {
  text.Put(fields.fraction != 0 ? "Nan" : (fields.negative ? "-Inf" : "+Inf"));
}

void PutExponentForm(TextBuilder& text, bool negative, DigitSource source, std::int32_t width) {
  // In 64 bits: width − 8 must not wrap for the most negative widths.
  const int count =
      static_cast<int>(std::clamp<std::int64_t>(std::int64_t{width} - 8, 2, kGeneratedDigits));
  const DecimalDigits digits = GenerateDigits(source.integer, count);
  int exponent = source.exponent;
  text.Put(negative ? '-' : ' ');
  int next = 1;  // the next generated digit to put
  if (digits.carry) {
    ++exponent;
    text.Put('1');
  } else {
    text.Put(DigitAt(digits, next++));
  }
  text.Put('.');
  for (int shown = 1; shown < count; ++shown) text.Put(DigitAt(digits, next++));
  text.Put('E');
  text.Put(exponent < 0 ? '-' : '+');
  // A double's decimal exponent has at most three digits.
  const auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
  assert(magnitude < IntegerPowerOfTen(kExponentDigits));
  PutDigits(text.Extend(kExponentDigits) + kExponentDigits, magnitude, kExponentDigits);
}

void PutFixed(TextBuilder& text, bool negative, DigitSource source, int decimals) {
  const int integerDigits = source.exponent + 1;
  const DecimalDigits digits = GenerateDigits(source.integer, integerDigits + decimals);
  if (negative) text.Put('-');
  if (digits.carry) text.Put('1');
  for (int i = 1; i <= integerDigits; ++i) text.Put(DigitAt(digits, i));
  if (decimals == 0) return;
  text.Put('.');
  for (int i = integerDigits + 1; i <= integerDigits + decimals; ++i) {
    text.Put(DigitAt(digits, i));
  }
}

// The digits of n with a point before the last `decimals` of them, and at
// least one digit before the point; 18 characters at most.
void PutPointed(TextBuilder& text, std::uint64_t n, int decimals) {
  // Written backwards, ending at the middle of the buffer, then moved into
  // the text by copies of a fixed size (inline moves, not library calls),
  // whatever the length: all the digits, then the decimals once more, one
  // place on, after the point.
  constexpr int kCopied = 24;
  char buffer[2 * kCopied];
  char* const end = buffer + kCopied;
  const char* const start = PutDigits(end, n, decimals + 1);
  const int length = static_cast<int>(end - start);
  char* const out = text.Extend(decimals > 0 ? length + 1 : length);
  std::memcpy(out, start, kCopied);
  if (decimals == 0) return;
  char* const point = out + length - decimals;
  *point = '.';
  std::memcpy(point + 1, end - decimals, kMostShortDecimals);
}

// Fixed notation in one step, for a magnitude a below 10^(16 - decimals)
// with no bits below 2^-64: the digits of N = a × 10^decimals rounded half
// up, with the point before the last `decimals`.
//
// Why that is the general path's text: there, the digit integer t stands for
// X = a × 10^(17 - E), E being the scaling's decimal exponent, at most
// log10(a), and is X after at most three roundings to 64 bits of a value
// below 2^61 (0.27 at most) and one to a whole number (0.5): within 1 of X.
// The text is t rounded half up at its digit 10^j, j = 17 - E - decimals,
// a leading carry included, which is N unless a × 10^decimals + 1/2 lies
// within 10^-j of a whole number. Such values, judged here with the
// smallest j that E allows, and all values out of the range take the
// general path.
bool FormatShortFixed(const FiniteDouble& x, int decimals, TextBuilder& text) {
  if (decimals > kMostShortDecimals) return false;
  if (!(x.magnitude < static_cast<double>(IntegerPowerOfTen(16 - decimals)))) return false;
  std::uint64_t n = 0;
  if (x.exact.significand != 0) {
    // a = m × 2^-shift, m the double's 53-bit significand; for a denormal,
    // the shift is beyond 64.
    const int shift = -(x.exact.exponent + 11);
    if (shift < 0 || shift > 64) return false;
    // E <= log10(a) < log10(2^(e + 1)), e the binary exponent.
    const int largestE =
        x.magnitude < 10.0 ? 0 : Log10Pow2NeverBelow(arithmetic::BinaryExponent(x.exact) + 1);
    const arithmetic::HalfUpRounding rounded = arithmetic::RoundHalfUp(
        x.exact.significand >> 11, decimals, shift, 17 - largestE - decimals);
    if (!rounded.farFromTie) return false;
    n = rounded.whole;
  }
  if (x.negative) text.Put('-');
  PutPointed(text, n, decimals);
  return true;
}

// Fixed notation scales only a magnitude of 10 and more; exponent form
// scales every magnitude.
DigitSource SourceOf(const FiniteDouble& x, bool exponentForm, bool integerPaths) {
  const bool scale = exponentForm || !(x.magnitude < 10.0);
  DigitSource source;
  // The magnitude built afresh for the call: a copy of x.exact goes through
  // the stack with GCC, and the 8-byte load of its 4-byte exponent, which
  // the store cannot forward, stalls every conversion (a fifth of the
  // exponent form's time).
  if (integerPaths && IntegerDigitSource({x.exact.significand, x.exact.exponent}, scale, source)) {
    return source;
  }
  return ExtendedDigitSource(Extended::FromFields(arithmetic::FieldsOf(x.exact, false)), scale);
}

NumberText Format(double value, std::int32_t width, std::int32_t decimals, bool integerPaths) {
  NumberText out;
  TextBuilder text(out);
  const arithmetic::DoubleFields fields = arithmetic::DecodeDouble(value);
  if (fields.exponentField == arithmetic::kDoubleExponentMask) {
    PutSpecialValue(text, fields);
    return out;
  }
  const FiniteDouble x{fields.negative, std::fabs(value), arithmetic::MagnitudeOf(fields)};
  const bool exponentForm = decimals < 0;
  if (integerPaths && !exponentForm && FormatShortFixed(x, decimals, text)) return out;
  const DigitSource source = SourceOf(x, exponentForm, integerPaths);
  if (exponentForm || source.exponent > kLargestFixedExponent) {
    PutExponentForm(text, x.negative, source, width);
  } else {
    PutFixed(text, x.negative, source, std::min(decimals, kMostDecimals));
  }
  return out;
}

}  // namespace

NumberText FormatFixed(double value, std::int32_t width, std::int32_t decimals) {
  return Format(value, width, decimals, true);
}

NumberText FormatFixedInExtended(double value, std::int32_t width, std::int32_t decimals) {
  return Format(value, width, decimals, false);
}

namespace {

constexpr std::string_view kSpaces =
    "                                                                ";
static_assert(kSpaces.size() == 64);

void AppendSpaces(OutputStream& output, std::int64_t count) {
  for (; count > 0; count -= static_cast<std::int64_t>(kSpaces.size())) {
    output.Append(
        kSpaces.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(count, kSpaces.size()))));
  }
}

// The spaces in front of the last 255 characters of a wide field go out
// first, 64 at a time; once one piece has failed, the rest are not tried.
void AppendWideFieldLead(OutputStream& output, std::int64_t lead) {
  while (lead > static_cast<std::int64_t>(kSpaces.size())) {
    output.Append(kSpaces);
    lead -= static_cast<std::int64_t>(kSpaces.size());
    if (output.Error() != 0) return;
  }
  AppendSpaces(output, lead);
}

}  // namespace

void WriteFixed(OutputStream& output, double value, std::int32_t width, std::int32_t decimals) {
  const NumberText number = FormatFixed(value, width, decimals);
  const std::int64_t padding = std::max<std::int64_t>(std::int64_t{width} - number.length, 0);
  const std::int64_t lead = std::max<std::int64_t>(std::int64_t{width} - kNumberTextCapacity, 0);
  AppendWideFieldLead(output, lead);
  AppendSpaces(output, padding - lead);
  output.Append(std::string_view(number.text, static_cast<std::size_t>(number.length)));
}

void WriteFixed(double value, std::int32_t width, std::int32_t decimals) {
  WriteFixed(StandardOutput(), value, width, decimals);
}

}  // namespace intersect
