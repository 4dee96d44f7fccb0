// The software extended arithmetic against the x87 itself: millions of
// operands, many of them drawn on purpose where rounding, the exponent range
// or the special values make the difference, go through both, and every
// value bit and exception flag must agree. The x87's side is
// x87_reference.h.
//
//   soft_float_differential [seed [operations-per-kind]]
//   soft_float_differential replay <kind> <a> [<b>]
//
// Prints the seed, one replayable line per difference, and per operation
// "<N> operations compared, <M> differences". Exits with 1 on any difference.
#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "arithmetic/soft/soft_float.h"
#include "tests/support/extended_fields.h"
#include "tests/support/soft_loads.h"
#include "x87_reference.h"

namespace {

// The format's fields, classes and constants, by their own names.
using namespace intersect::arithmetic;

// ---- Operands ------------------------------------------------------------

class Source {
 public:
  explicit Source(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Bits64() { return engine_(); }
  unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
  bool Coin() { return (engine_() & 1) != 0; }
  int Between(int low, int high) {
    return low + static_cast<int>(Below(static_cast<unsigned>(high - low + 1)));
  }

  // A significand with only its top `bits` bits random, the integer bit set.
  std::uint64_t ShortSignificand(int bits) {
    const std::uint64_t top = Bits64() | kIntegerBit;
    return bits >= 64 ? top : top & ~(~0ULL >> bits);
  }

  // Significands rich in long runs of ones and zeros, which carry through
  // rounding: all ones, all zeros but the integer bit, or a random cut.
  std::uint64_t RunSignificand() {
    const int cut = Between(1, 63);
    switch (Below(4)) {
      case 0: return ~0ULL;
      case 1: return kIntegerBit;
      case 2: return kIntegerBit | (~0ULL >> cut);
      default: return ~0ULL << cut;
    }
  }

  std::uint64_t Significand() {
    switch (Below(4)) {
      case 0: return ShortSignificand(Between(1, 40));
      case 1: return RunSignificand();
      default: return Bits64() | kIntegerBit;
    }
  }

  ExtendedFields Special() {
    const bool negative = Coin();
    switch (Below(10)) {
      case 0: return WithSign(negative, 0, 0);
      case 1: return WithSign(negative, kExponentMask, kIntegerBit);
      case 2:
        return WithSign(negative, kExponentMask,
                        (kIntegerBit | kQuietBit) | (Coin() ? 0 : Bits64() >> 2));
      case 3:
        return WithSign(negative, kExponentMask, kIntegerBit | (Bits64() >> 2) | 1);  // signalling
      case 4: return WithSign(true, kExponentMask, kIntegerBit | kQuietBit);          // indefinite
      case 5: return WithSign(negative, Between(1, kExponentMask - 1), Bits64() >> 1);  // unnormal
      case 6: return WithSign(negative, kExponentMask, Bits64() >> 1);  // pseudo-NaN or -infinity
      case 7: return WithSign(negative, Between(1, kExponentMask - 1), 0);  // unnormal zero
      default: return WithSign(negative, 0, Bits64() | kIntegerBit);        // pseudo-denormal
    }
  }

  ExtendedFields Tiny() {
    const bool negative = Coin();
    if (Coin()) return WithSign(negative, 0, Significand() >> Between(1, 64));  // denormal
    return WithSign(negative, Between(1, 3), Significand());
  }

  ExtendedFields Huge() {
    return WithSign(Coin(), Between(kExponentMask - 15, kExponentMask - 1), Significand());
  }

  ExtendedFields NearOne() {
    const std::uint64_t ulps = Bits64() & 0xFF;
    if (Coin()) return WithSign(Coin(), kExtendedBias, kIntegerBit + ulps);
    return WithSign(Coin(), kExtendedBias - 1, ~0ULL - ulps);
  }

  ExtendedFields Integer() {
    return intersect::support::FromInt64(static_cast<std::int64_t>(Bits64()) >> Between(0, 63));
  }

  ExtendedFields WidenedDouble() {
    DoubleFields x = DecodeDouble(std::bit_cast<double>(Bits64()));
    if (Below(4) == 0) x.exponentField = Between(0, 2);
    if (Below(4) == 0) x.exponentField = Between(kDoubleExponentMask - 3, kDoubleExponentMask - 1);
    return intersect::support::FromDouble(EncodeDouble(x)).value;
  }

  // Numbers around the edges of the double's range, with extra bits below
  // the double's 53 so that the store rounds: the overflow boundary and its
  // tie (DBL_MAX plus half an ulp), and the denormal range and its edge.
  ExtendedFields DoubleEdge() {
    const bool negative = Coin();
    std::uint64_t significand = Significand();
    if (Coin()) {
      significand = (~0ULL << 11);  // DBL_MAX's 53 ones
      const std::uint64_t nudge = 1ULL << Between(0, 11);
      significand = Coin() ? significand + nudge : significand - nudge + (Coin() ? 0 : 1);
      if (significand < kIntegerBit) significand = ~0ULL;
    }
    if (Coin()) return WithSign(negative, kExtendedBias + Between(1022, 1024), significand);
    return WithSign(negative, kExtendedBias - Between(1020, 1090), significand);
  }

  ExtendedFields Uniform() {
    return WithSign(Coin(), static_cast<int>(Bits64() & kExponentMask), Bits64());
  }

  ExtendedFields Moderate() {
    return WithSign(Coin(), kExtendedBias + Between(-70, 70), Significand());
  }

  ExtendedFields Any() {
    switch (Below(12)) {
      case 0: return Special();
      case 1: return Tiny();
      case 2: return Huge();
      case 3: return NearOne();
      case 4: return Integer();
      case 5: return WidenedDouble();
      case 6: return DoubleEdge();
      case 7: return Uniform();
      default: return Moderate();
    }
  }

  // A second operand tied to the first: its negation, a few ulps away, a
  // nearby exponent (cancellation and ties of the sum), or the exponent
  // that puts it just past the first's last bit.
  ExtendedFields Partner(ExtendedFields a) {
    const int field = ExponentField(a);
    const bool negative = IsNegative(a);
    switch (Below(9)) {
      case 0: return WithSign(!negative, field, a.significand);
      case 1: return WithSign(Coin() ? negative : !negative, field, a.significand + Between(-3, 3));
      case 2: return WithSign(Coin(), Clamp(field + Between(-3, 3)), Significand());
      case 3:
        return WithSign(Coin(), Clamp(field - Between(60, 70)), ShortSignificand(Between(1, 8)));
      case 4:
        return WithSign(Coin(), Clamp(field + Between(-40, 40)), ShortSignificand(Between(20, 40)));
      case 5:
        return WithSign(Coin(), Clamp(kExtendedBias * 2 - field + Between(-3, 3)),
                        Significand());  // product near 1
      case 6:
        return WithSign(Coin(), Clamp(field - kExtendedBias + Between(-3, 3)),
                        Significand());  // product near the edges
      case 7:
        return BoundaryFactor(WithSign(false, kExtendedBias + Between(-200, 200), a.significand));
      default: return Any();
    }
  }

  // A factor that takes `a` to within a few ulps of a boundary of the
  // exponent range: the smallest normal (where tininess is decided), the
  // largest finite number (overflow), or a tie in the denormal range.
  ExtendedFields BoundaryFactor(ExtendedFields a) {
    return Nudged(
        soft::Divide(BoundaryTarget(), WithSign(false, ExponentField(a), a.significand)).value);
  }

  ExtendedFields BoundaryTarget() {
    switch (Below(4)) {
      case 0: return WithSign(false, kExponentMask - 1, ~0ULL);
      case 1: return WithSign(false, 0, (Bits64() >> Between(1, 63)) | 1);
      default: return WithSign(false, 1, kIntegerBit);
    }
  }

  // A few ulps away, with either sign.
  ExtendedFields Nudged(ExtendedFields x) {
    x.significand += static_cast<std::uint64_t>(Between(-2, 2));
    if ((x.significand & kIntegerBit) == 0 && ExponentField(x) != 0) x.significand = ~0ULL;
    return WithSign(Coin(), ExponentField(x), x.significand);
  }

  static int Clamp(int field) { return std::clamp(field, 0, int{kExponentMask}); }

 private:
  std::mt19937_64 engine_;
};

// ---- Comparison and reports ----------------------------------------------

// Each check runs one operation on both sides and tells whether they differ;
// it prints the replayable line when they do and `print` is set. The
// conversions from double and int64 take the operand's bits from a's
// significand.
using Check = bool (*)(ExtendedFields a, ExtendedFields b, bool print);

void PrintBits(const char* label, ExtendedFields b) {
  std::printf(" %s=%04X:%016" PRIX64, label, b.signExponent, b.significand);
}

bool Report(const char* name, const ExtendedFields* operands, int count, soft::Result x87,
            soft::Result mine, bool print) {
  const bool differ =
      !intersect::support::SameBits(x87.value, mine.value) || x87.flags != mine.flags;
  if (!differ || !print) return differ;
  std::printf("%s", name);
  for (int i = 0; i < count; ++i) PrintBits(i == 0 ? "a" : "b", operands[i]);
  PrintBits("x87", x87.value);
  std::printf(" flags=%02X", x87.flags);
  PrintBits("soft", mine.value);
  std::printf(" flags=%02X\n", mine.flags);
  return differ;
}

bool CheckAdd(ExtendedFields a, ExtendedFields b, bool print) {
  const ExtendedFields operands[] = {a, b};
  return Report("add", operands, 2, x87_reference::Add(a, b), soft::Add(a, b), print);
}

bool CheckSubtract(ExtendedFields a, ExtendedFields b, bool print) {
  const ExtendedFields operands[] = {a, b};
  return Report("subtract", operands, 2, x87_reference::Subtract(a, b), soft::Subtract(a, b),
                print);
}

bool CheckMultiply(ExtendedFields a, ExtendedFields b, bool print) {
  const ExtendedFields operands[] = {a, b};
  return Report("multiply", operands, 2, x87_reference::Multiply(a, b), soft::Multiply(a, b),
                print);
}

bool CheckDivide(ExtendedFields a, ExtendedFields b, bool print) {
  const ExtendedFields operands[] = {a, b};
  return Report("divide", operands, 2, x87_reference::Divide(a, b), soft::Divide(a, b), print);
}

bool CheckSquareRoot(ExtendedFields a, ExtendedFields, bool print) {
  return Report("sqrt", &a, 1, x87_reference::SquareRoot(a), soft::SquareRoot(a), print);
}

bool CheckFromDouble(ExtendedFields a, ExtendedFields, bool print) {
  const auto d = std::bit_cast<double>(a.significand);
  return Report("from_double", &a, 1, x87_reference::FromDouble(d),
                intersect::support::FromDouble(d), print);
}

bool CheckFromInt64(ExtendedFields a, ExtendedFields, bool print) {
  const auto n = static_cast<std::int64_t>(a.significand);
  return Report("from_int64", &a, 1, x87_reference::FromInt64(n),
                soft::Result{intersect::support::FromInt64(n), 0}, print);
}

bool CheckToDouble(ExtendedFields a, ExtendedFields, bool print) {
  const x87_reference::StoredDouble x87 = x87_reference::ToDouble(a);
  const soft::DoubleResult mine = soft::ToDouble(a);
  const auto bits = std::bit_cast<std::uint64_t>(mine.value);
  const bool differ = bits != x87.bits || x87.flags != mine.flags;
  if (!differ || !print) return differ;
  std::printf("to_double");
  PrintBits("a", a);
  std::printf(" x87=%016" PRIX64 " flags=%02X soft=%016" PRIX64 " flags=%02X\n", x87.bits,
              x87.flags, bits, mine.flags);
  return differ;
}

bool CheckCompare(ExtendedFields a, ExtendedFields b, bool print) {
  const soft::Comparison x87 = x87_reference::Compare(a, b);
  const soft::Comparison mine = soft::Compare(a, b);
  const bool differ = x87.order != mine.order || x87.flags != mine.flags;
  if (!differ || !print) return differ;
  std::printf("compare");
  PrintBits("a", a);
  PrintBits("b", b);
  std::printf(" x87=%d flags=%02X soft=%d flags=%02X\n", static_cast<int>(x87.order), x87.flags,
              static_cast<int>(mine.order), mine.flags);
  return differ;
}

// ---- Drawing the operands of each kind ------------------------------------

struct Pair {
  ExtendedFields a;
  ExtendedFields b;
};

Pair DrawBinary(Source& source) {
  ExtendedFields a = source.Any();
  ExtendedFields b = source.Coin() ? source.Partner(a) : source.Any();
  if (source.Below(16) == 0) {
    a = source.Moderate();
    b = source.BoundaryFactor(a);
  }
  return source.Coin() ? Pair{a, b} : Pair{b, a};
}

// Many dividends are the product of the divisor and another number, so that
// quotients come out exact, on ties' neighbours, or at the range's edges.
Pair DrawDivide(Source& source) {
  Pair p{source.Any(), source.Any()};
  if (source.Coin()) p.b = source.Partner(p.a);
  switch (source.Below(8)) {
    case 0:
    case 1: p.a = soft::Multiply(p.b, source.Moderate()).value; break;
    case 2:
      p.b = WithSign(source.Coin(), kExtendedBias - source.Between(0, 70), source.Significand());
      p.a = source.Nudged(soft::Multiply(p.b, source.BoundaryTarget()).value);
      break;
    default: break;
  }
  return p;
}

// Among the operands, squares of short significands and their neighbours.
Pair DrawSquareRoot(Source& source) {
  ExtendedFields a = source.Any();
  if (source.Below(4) == 0) {
    const ExtendedFields root = WithSign(false, source.Between(1, kExponentMask - 1),
                                         source.ShortSignificand(source.Between(1, 33)));
    a = soft::Multiply(root, root).value;
    a.significand += static_cast<std::uint64_t>(source.Between(-1, 1));
  }
  return {a, a};
}

// Doubles of every kind: zeros, denormals, infinities and NaNs often.
Pair DrawFromDouble(Source& source) {
  DoubleFields x = DecodeDouble(std::bit_cast<double>(source.Bits64()));
  if (source.Coin()) x.exponentField = source.Coin() ? 0 : kDoubleExponentMask;
  if (source.Below(8) == 0) x.fraction &= source.Bits64() & 0xF;
  return {ExtendedFields{std::bit_cast<std::uint64_t>(EncodeDouble(x)), 0}, ExtendedFields{}};
}

Pair DrawFromInt64(Source& source) {
  const auto n = static_cast<std::int64_t>(source.Bits64()) >> source.Between(0, 63);
  return {ExtendedFields{static_cast<std::uint64_t>(n), 0}, ExtendedFields{}};
}

Pair DrawToDouble(Source& source) {
  const ExtendedFields a = source.Below(3) == 0 ? source.Any() : source.DoubleEdge();
  return {a, a};
}

Pair DrawCompare(Source& source) {
  const ExtendedFields a = source.Any();
  return {a, source.Coin() ? source.Partner(a) : source.Any()};
}

struct OperationKind {
  const char* name;
  Check check;
  Pair (*draw)(Source&);
};

constexpr OperationKind kKinds[] = {
    {"add", CheckAdd, DrawBinary},
    {"subtract", CheckSubtract, DrawBinary},
    {"multiply", CheckMultiply, DrawBinary},
    {"divide", CheckDivide, DrawDivide},
    {"sqrt", CheckSquareRoot, DrawSquareRoot},
    {"from_double", CheckFromDouble, DrawFromDouble},
    {"from_int64", CheckFromInt64, DrawFromInt64},
    {"to_double", CheckToDouble, DrawToDouble},
    {"compare", CheckCompare, DrawCompare},
};

constexpr std::uint64_t kPrintedPerKind = 20;

// "3FFF:8000000000000000", with or without a leading "a=".
ExtendedFields ParseBits(const char* text) {
  if (const char* equals = std::strchr(text, '=')) text = equals + 1;
  char* colon = nullptr;
  const auto signExponent = static_cast<std::uint16_t>(std::strtoul(text, &colon, 16));
  return ExtendedFields{std::strtoull(*colon == ':' ? colon + 1 : colon, nullptr, 16),
                        signExponent};
}

// soft_float_differential replay <kind> <a> [<b>]: the first words of a
// difference line, run again and printed whether or not they differ.
int Replay(int argc, char** argv) {
  for (const OperationKind& kind : kKinds) {
    if (argc < 4 || std::strcmp(argv[2], kind.name) != 0) continue;
    const ExtendedFields a = ParseBits(argv[3]);
    const ExtendedFields b = argc > 4 ? ParseBits(argv[4]) : a;
    const bool differ = kind.check(a, b, true);
    if (!differ) std::printf("%s: the same on the x87 and in software\n", kind.name);
    return differ ? 1 : 0;
  }
  std::fprintf(stderr, "usage: soft_float_differential replay <kind> <a> [<b>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "replay") == 0) return Replay(argc, argv);
  const std::uint64_t seed = argc > 1 ? std::strtoull(argv[1], nullptr, 0) : std::random_device{}();
  const std::uint64_t count = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 2000000;
  std::printf("seed %" PRIu64 ", %" PRIu64 " operations per kind\n", seed, count);
  Source source(seed);
  std::uint64_t total = 0;
  for (const OperationKind& kind : kKinds) {
    std::uint64_t differences = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
      const Pair p = kind.draw(source);
      if (kind.check(p.a, p.b, differences < kPrintedPerKind)) ++differences;
    }
    std::printf("%s: %" PRIu64 " operations compared, %" PRIu64 " differences\n", kind.name, count,
                differences);
    total += differences;
  }
  return total == 0 ? 0 : 1;
}
