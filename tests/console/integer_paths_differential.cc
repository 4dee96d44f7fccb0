// The integer paths of the number conversions against their general path in
// extended arithmetic: ParseReal against ParseRealInExtended and FormatFixed
// against FormatFixedInExtended, on millions of inputs drawn around the
// borders of the integer paths on purpose (19 and 20 digits, the largest
// exact powers of ten, the rounding ties of a few decimals, the magnitudes
// where scaling starts and where fixed notation gives way to exponent form).
// Every value bit, error position and text byte must agree.
//
//   integer_paths_differential [seed [inputs-per-kind]]
//
// Prints the seed, one line per difference with its input, and per kind
// "<N> compared, <K> of them on the integer path, <M> differences". Exits
// with 1 on any difference.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "arithmetic/extended.h"
#include "arithmetic/integer_scaling.h"
#include "console/decimal_digits.h"
#include "console/fixed_point.h"
#include "console/parse_real.h"
#include "tests/support/extended_values.h"
#include "tests/support/traps.h"

namespace intersect {
namespace {

class Source {
 public:
  explicit Source(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Bits64() { return engine_(); }
  int Between(int low, int high) {
    return low + static_cast<int>(engine_() % static_cast<std::uint64_t>(high - low + 1));
  }
  bool Coin() { return (engine_() & 1) != 0; }

  std::string Digits(int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + Between(0, 9));
    return digits;
  }

 private:
  std::mt19937_64 engine_;
};

// ---- Number text ---------------------------------------------------------

// `text` with `c` put in front of its character `at`.
std::string Spliced(const std::string& text, int at, char c) {
  const auto split = static_cast<std::size_t>(at);
  return text.substr(0, split) + c + text.substr(split);
}

// Digit strings with the decimal point anywhere, signs, leading zeros and
// spaces, and an exponent near the integer path's reach or far beyond it.
std::string SurveyToken(Source& source) {
  // Leading spaces in one token of eight: the general path reads them.
  std::string token(static_cast<std::size_t>(source.Between(0, 7) == 0 ? source.Between(1, 2) : 0),
                    ' ');
  switch (source.Between(0, 3)) {
    case 0: token += '-'; break;
    case 1: token += '+'; break;
    default: break;
  }
  if (source.Between(0, 5) == 0)
    token += std::string(static_cast<std::size_t>(source.Between(1, 25)), '0');
  const int length = source.Between(0, 4) == 0 ? source.Between(17, 22) : source.Between(1, 12);
  std::string digits = source.Digits(length);
  const int point = source.Between(-1, length);  // -1: no point
  if (point >= 0) digits = Spliced(digits, point, '.');
  token += digits;
  if (source.Between(0, 3) == 0) {
    token += source.Coin() ? 'E' : 'e';
    const int exponent =
        source.Between(0, 9) == 0 ? source.Between(-5200, 5200) : source.Between(-25, 25);
    if (exponent >= 0 && source.Coin()) token += '+';
    token += std::to_string(exponent);
  }
  return token;
}

// The borders on purpose: 19 and 20 significant digits, the largest integers
// the 64 bits hold, powers of ten up to 10^27 and their neighbours.
std::string BorderToken(Source& source) {
  static const char* const kFixed[] = {
      "9999999999999999999",
      "10000000000000000000",
      "999999999999999999",
      "1000000000000000000",
      "18446744073709551615",
      "18446744073709551616",
      "9223372036854775808",
      "9223372036854775807",
      "10000000000000000000000000000",
      "1000000000000000000000000000",
      "0.0000000000000000001",
      "1e19",
      "1e-19",
      "1e20",
      "1e-20",
      "1e27",
      "1e-27",
      "1e28",
      "0e5200",
      "0.0e-5200",
      "12345678901234567890e-20",
      "1234567890123456789e-19",
      "-0",
      "-.",
      ".e-3",
  };
  if (source.Coin()) return kFixed[source.Between(0, sizeof kFixed / sizeof *kFixed - 1)];
  const int digits = source.Between(18, 21);
  std::string token = source.Between(0, 2) == 0 ? std::string(static_cast<std::size_t>(digits), '9')
                                                : source.Digits(digits);
  if (token[0] == '0') token[0] = '1';
  token = Spliced(token, source.Between(0, digits), '.');
  token += 'e';
  token += std::to_string(source.Between(-22, 22));
  return token;
}

std::string MisfitToken(Source& source) {
  static const char* const kMisfits[] = {"",     " ",    "-",   "+",  "1e", "1e+",  "12,5",
                                         "1..2", "1e5.", "--1", "1 ", "e5", "0x10", "1E-"};
  std::string token = SurveyToken(source);
  if (source.Coin()) return kMisfits[source.Between(0, sizeof kMisfits / sizeof *kMisfits - 1)];
  return Spliced(token, source.Between(0, static_cast<int>(token.size())),
                 "x.e+- "[source.Between(0, 5)]);
}

// ---- Doubles -------------------------------------------------------------

double FromBits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

double Nudge(Source& source, double value) {
  const int ulps = source.Between(-3, 3);
  for (int i = 0; i < ulps; ++i) value = std::nextafter(value, INFINITY);
  for (int i = 0; i > ulps; --i) value = std::nextafter(value, -INFINITY);
  return value;
}

double SurveyValue(Source& source) {
  const double value = static_cast<double>(source.Bits64() % 100'000'000'000) / 1000.0;
  return (source.Coin() ? -1 : 1) * value / std::pow(10.0, source.Between(0, 7));
}

// Halfway between two numbers of `decimals` decimals, as near as a double
// comes, and a few ulps either side: where the two roundings decide.
double TieValue(Source& source) {
  const int decimals = source.Between(0, 6);
  const double unit = std::pow(10.0, -decimals);
  const double whole = static_cast<double>(source.Bits64() % 10'000'000);
  return Nudge(source, (whole + 0.5) * unit);
}

double BorderValue(Source& source) {
  switch (source.Between(0, 5)) {
    case 0: return Nudge(source, std::pow(10.0, source.Between(-22, 22)));   // where guesses step
    case 1: return Nudge(source, 10.0);                                      // where scaling starts
    case 2: return Nudge(source, std::ldexp(1.0, source.Between(55, 125)));  // 2^120: exponent form
    case 3: return Nudge(source, 16.0 * std::pow(10.0, source.Between(-20, 20)));
    case 4: return FromBits(source.Bits64() % (std::uint64_t{1} << 52));  // subnormal
    default: return Nudge(source, static_cast<double>(source.Bits64() >> source.Between(0, 63)));
  }
}

double AnyValue(Source& source) {
  for (;;) {
    const double value = FromBits(source.Bits64());
    if (std::isfinite(value) || source.Between(0, 20) == 0) return value;
  }
}

// ---- Comparison ----------------------------------------------------------

struct Tally {
  long compared = 0;
  long integerPath = 0;
  long differences = 0;
};

void ReportTally(const char* kind, const Tally& tally) {
  std::printf("%s: %ld compared, %ld of them on the integer path, %ld differences\n", kind,
              tally.compared, tally.integerPath, tally.differences);
}

// Whether the integer path takes the text: no leading spaces, at most 19
// digits in the mantissa, and a power of ten within ±19 once the decimals
// are counted. Only for the tally.
bool OnIntegerPath(const std::string& token, const ParseResult& result) {
  if (result.errorPosition != 0 || token[0] == ' ') return false;
  std::size_t i = token[0] == '+' || token[0] == '-' ? 1 : 0;
  int digits = 0;
  int decimals = 0;
  bool inFraction = false;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    inFraction = inFraction || token[i] == '.';
    if (token[i] == '.') continue;
    ++digits;
    if (inFraction) ++decimals;
  }
  // An exponent of many digits, far beyond ±19 either way, is cut to one
  // not quite so far.
  const long exponent =
      i < token.size() ? std::clamp(std::strtol(token.c_str() + i + 1, nullptr, 10), -99L, 99L) : 0;
  const long power = exponent - decimals;
  return digits >= 1 && digits <= 19 && power >= -arithmetic::kLargestIntegerPower &&
         power <= arithmetic::kLargestIntegerPower;
}

// What the bodies run under the trap catcher work on: plain data, as a trap
// abandons a body without running destructors.
struct ParseCase {
  const char* text;
  ParseResult integerPath;
  ParseResult extended;
} parseCase;

struct FormatCase {
  double value;
  int width;
  int decimals;
  NumberText integerPath;
  NumberText extended;
} formatCase;

void ParseOnIntegerPath() {
  parseCase.integerPath = ParseReal(parseCase.text);
  arithmetic::WaitFpu();
}

void ParseInExtended() {
  parseCase.extended = ParseRealInExtended(parseCase.text);
  arithmetic::WaitFpu();
}

void FormatOnIntegerPath() {
  formatCase.integerPath = FormatFixed(formatCase.value, formatCase.width, formatCase.decimals);
  arithmetic::WaitFpu();
}

void FormatInExtended() {
  formatCase.extended =
      FormatFixedInExtended(formatCase.value, formatCase.width, formatCase.decimals);
  arithmetic::WaitFpu();
}

// A trap as text, for the reports.
const char* TrapName(std::optional<platform::TrapKind> trap) { return trap ? " trapped" : ""; }

void CompareParse(const std::string& token, Tally& tally) {
  parseCase = {token.c_str(), {}, {}};
  const auto fastTrap = support::TrapIn(ParseOnIntegerPath);
  const auto generalTrap = support::TrapIn(ParseInExtended);
  const ParseResult& fast = parseCase.integerPath;
  const ParseResult& general = parseCase.extended;
  ++tally.compared;
  if (OnIntegerPath(token, fast)) ++tally.integerPath;
  if (fastTrap == generalTrap && support::SameBits(fast.value, general.value) &&
      fast.errorPosition == general.errorPosition) {
    return;
  }
  ++tally.differences;
  const arithmetic::ExtendedFields a = fast.value.Fields();
  const arithmetic::ExtendedFields b = general.value.Fields();
  std::printf("parse \"%s\": integer %04X:%016" PRIX64 " at %d%s, extended %04X:%016" PRIX64
              " at %d%s\n",
              token.c_str(), a.signExponent, a.significand, fast.errorPosition, TrapName(fastTrap),
              b.signExponent, b.significand, general.errorPosition, TrapName(generalTrap));
}

void CompareFormat(double value, int width, int decimals, Tally& tally) {
  formatCase = {value, width, decimals, {}, {}};
  const auto fastTrap = support::TrapIn(FormatOnIntegerPath);
  const auto generalTrap = support::TrapIn(FormatInExtended);
  ++tally.compared;
  DigitSource unused;
  const bool scale = decimals < 0 || !(std::fabs(value) < 10.0);
  if (std::isfinite(value) &&
      IntegerDigitSource(arithmetic::MagnitudeOf(arithmetic::DecodeDouble(value)), scale, unused)) {
    ++tally.integerPath;
  }
  const NumberText& fast = formatCase.integerPath;
  const NumberText& general = formatCase.extended;
  const std::string a(fast.text, static_cast<std::size_t>(fast.length));
  const std::string b(general.text, static_cast<std::size_t>(general.length));
  if (a == b && fastTrap == generalTrap) return;
  ++tally.differences;
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  std::printf("format %016" PRIX64
              " (%.17g) width %d decimals %d: integer \"%s\"%s, "
              "extended \"%s\"%s\n",
              bits, value, width, decimals, a.c_str(), TrapName(fastTrap), b.c_str(),
              TrapName(generalTrap));
}

int Width(Source& source) { return source.Between(0, 3) == 0 ? source.Between(-5, 30) : 12; }

int Decimals(Source& source) {
  switch (source.Between(0, 7)) {
    case 0: return -1;
    case 1: return source.Between(-3, 25);
    case 2: return source.Between(200, 300);
    default: return source.Between(0, 4);
  }
}

}  // namespace
}  // namespace intersect

int main(int argc, char** argv) {
  using namespace intersect;
  const std::uint64_t seed =
      argc > 1 ? std::strtoull(argv[1], nullptr, 10) : std::random_device{}();
  const long perKind = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1'000'000;
  std::printf("integer_paths_differential %" PRIu64 " %ld\n", seed, perKind);
  arithmetic::ResetFpu();
  Source source(seed);

  Tally parse;
  for (long i = 0; i < perKind; ++i) {
    switch (i % 4) {
      case 0:
      case 1: CompareParse(SurveyToken(source), parse); break;
      case 2: CompareParse(BorderToken(source), parse); break;
      default: CompareParse(MisfitToken(source), parse); break;
    }
  }
  ReportTally("ParseReal", parse);

  Tally format;
  for (long i = 0; i < perKind; ++i) {
    double value = 0;
    switch (i % 5) {
      case 0: value = SurveyValue(source); break;
      case 1: value = TieValue(source); break;
      case 2: value = BorderValue(source); break;
      case 3: value = AnyValue(source); break;
      default: value = source.Coin() ? SurveyValue(source) : -TieValue(source); break;
    }
    CompareFormat(value, Width(source), Decimals(source), format);
  }
  ReportTally("FormatFixed", format);
  return parse.differences + format.differences == 0 ? 0 : 1;
}
