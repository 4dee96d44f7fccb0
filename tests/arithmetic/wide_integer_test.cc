// WideInteger, the 128-bit integers of the software arithmetic where the
// compiler has no unsigned __int128, against that type where it has one:
// every operation soft_float.cc performs, on a table of edge operands in every
// pairing and on random operands from a fixed seed, bit for bit. The examples
// of its header are checked everywhere, 32-bit processors included.
#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "arithmetic/wide_integer.h"

namespace intersect::arithmetic {
namespace {

constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The high half comes first, so Halves(1, 0) is 2^64 and Halves(0, 1) is 1.
constexpr WideInteger Halves(std::uint64_t high, std::uint64_t low) {
  return WideInteger::FromHalves(high, low);
}

// Both halves are padded to 16 digits, so two texts are equal exactly when the values are. The
// text is always 33 characters, 16 + 1 + 16, which with the terminator fits the 48 of the buffer.
// 2^64 + 10 gives 0000000000000001'000000000000000A.
std::string Hex(WideInteger x) {
  char text[48];
  std::snprintf(text, sizeof text, "%016" PRIX64 "'%016" PRIX64, x.High(), x.Low());
  return text;
}

struct Example {
  const char* name;
  WideInteger actual;
  WideInteger expected;
};

TEST(WideIntegerTest, HeaderExamples) {
  const WideInteger max = Halves(kAllOnes, kAllOnes);
  // Two rows worked by hand: (2^64 - 1)^2 = 2^128 - 2^65 + 1, so the high half is 2^64 - 2 and the
  // low half 1. For 5 * 2^64 / 3 the high half gives 1 and leaves 2, then 2 * 2^64 / 3 gives
  // 0xAAAAAAAAAAAAAAAA and leaves 2 again, the rest of the whole division.
  const Example examples[] = {
      {"AdditionWrapsToZero", max + 1, 0},
      {"SubtractionWrapsToMax", WideInteger{0} - 1, max},
      {"SquareOfLargest64BitNumber", WideInteger{kAllOnes} * kAllOnes, Halves(kAllOnes - 1, 1)},
      {"Quotient", WideInteger{7} / 2, 3},
      {"Rest", WideInteger{7} % 2, 1},
      {"QuotientAbove64Bits", Halves(5, 0) / 3, Halves(1, 0xAAAAAAAAAAAAAAAA)},
      {"RestOfQuotientAbove64Bits", Halves(5, 0) % 3, 2},
      {"ShiftLeftToTopBit", WideInteger{1} << 127, Halves(kTopBit, 0)},
      {"ShiftRightFromTopBit", Halves(kTopBit, 0) >> 127, 1},
      {"ShiftLeftBy64DropsHighHalf", Halves(1, 1) << 64, Halves(1, 0)},
  };
  // Compared as text, so that a failure prints both values in hexadecimal; the name tells which
  // row it was.
  for (const Example& example : examples) {
    EXPECT_EQ(Hex(example.actual), Hex(example.expected)) << example.name;
  }
  // Zero has no set bit to stop at, so the count is the full width.
  EXPECT_EQ(LeadingZeros(WideInteger{0}), 128);
  EXPECT_EQ(LeadingZeros(WideInteger{1}), 127);
  EXPECT_EQ(LeadingZeros(Halves(1, 0)), 63);
  // Both conversions round. A double holds 53 significant bits, so its neighbours above 2^64 lie
  // 4096 apart and 2^64 + 1 falls back to 2^64, while 2^128 - 1 rounds up to 2^128.
  EXPECT_EQ(static_cast<double>(Halves(1, 1)), 0x1p64);
  EXPECT_EQ(static_cast<double>(max), 0x1p128);
}

#ifdef __SIZEOF_INT128__

// __int128 is not a type of standard C++; __extension__ keeps pedantic builds from warning about
// it.
__extension__ using Native = unsigned __int128;

// The high half is widened before the shift: shifting a 64-bit value by 64 is undefined.
Native ToNative(WideInteger x) { return (Native{x.High()} << 64) | x.Low(); }

// The second cast keeps the low 64 bits alone. Going through the other overload gives both types
// the same text.
std::string Hex(Native x) {
  return Hex(Halves(static_cast<std::uint64_t>(x >> 64), static_cast<std::uint64_t>(x)));
}

// Counted bit by bit, apart from both implementations.
int ReferenceLeadingZeros(Native x) {
  int zeros = 0;
  // After bit 0 the shift makes the mask zero, which ends the loop for x = 0 with a count of 128.
  for (Native bit = Native{1} << 127; bit != 0 && (x & bit) == 0; bit >>= 1) ++zeros;
  return zeros;
}

// Comparing the bits holds the conversion to the exact rounding. The 64 bits are widened so that
// the result fits the tables' common type.
Native DoubleBits(double d) { return std::bit_cast<std::uint64_t>(d); }

// Each operation written once for each type; a comparison or a conversion
// gives its result as a number, so that one table holds them all.
struct BinaryOperation {
  const char* name;
  // The portable side converts its result to the native type, so that one comparison serves all
  // rows. The lambdas capture nothing, which is what lets them become plain function pointers.
  Native (*portable)(WideInteger, WideInteger);
  Native (*native)(Native, Native);
  // Division by zero is undefined for the native type, so there is no result to compare with.
  bool divides;  // skipped for b = 0
};

// The operands arrive by value, so the compound assignments change only the lambda's own copy, and
// what is compared is the value the assignment expression yields.
const BinaryOperation kBinaryOperations[] = {
    {"+", [](WideInteger a, WideInteger b) { return ToNative(a + b); },
     [](Native a, Native b) { return a + b; }, false},
    {"-", [](WideInteger a, WideInteger b) { return ToNative(a - b); },
     [](Native a, Native b) { return a - b; }, false},
    {"*", [](WideInteger a, WideInteger b) { return ToNative(a * b); },
     [](Native a, Native b) { return a * b; }, false},
    {"/", [](WideInteger a, WideInteger b) { return ToNative(a / b); },
     [](Native a, Native b) { return a / b; }, true},
    {"%", [](WideInteger a, WideInteger b) { return ToNative(a % b); },
     [](Native a, Native b) { return a % b; }, true},
    {"&", [](WideInteger a, WideInteger b) { return ToNative(a & b); },
     [](Native a, Native b) { return a & b; }, false},
    {"|", [](WideInteger a, WideInteger b) { return ToNative(a | b); },
     [](Native a, Native b) { return a | b; }, false},
    {"-=", [](WideInteger a, WideInteger b) { return ToNative(a -= b); },
     [](Native a, Native b) { return a -= b; }, false},
    {"|=", [](WideInteger a, WideInteger b) { return ToNative(a |= b); },
     [](Native a, Native b) { return a |= b; }, false},
    {"==", [](WideInteger a, WideInteger b) { return Native{a == b}; },
     [](Native a, Native b) { return Native{a == b}; }, false},
    {"!=", [](WideInteger a, WideInteger b) { return Native{a != b}; },
     [](Native a, Native b) { return Native{a != b}; }, false},
    {"<", [](WideInteger a, WideInteger b) { return Native{a < b}; },
     [](Native a, Native b) { return Native{a < b}; }, false},
    {"<=", [](WideInteger a, WideInteger b) { return Native{a <= b}; },
     [](Native a, Native b) { return Native{a <= b}; }, false},
    {">", [](WideInteger a, WideInteger b) { return Native{a > b}; },
     [](Native a, Native b) { return Native{a > b}; }, false},
    {">=", [](WideInteger a, WideInteger b) { return Native{a >= b}; },
     [](Native a, Native b) { return Native{a >= b}; }, false},
};

struct UnaryOperation {
  const char* name;
  Native (*portable)(WideInteger);
  Native (*native)(Native);
};

// The counts of zeros are converted with parentheses, because braces refuse the narrowing from int
// to an unsigned type.
const UnaryOperation kUnaryOperations[] = {
    {"~", [](WideInteger a) { return ToNative(~a); }, [](Native a) { return ~a; }},
    {"++", [](WideInteger a) { return ToNative(++a); }, [](Native a) { return ++a; }},
    {"--", [](WideInteger a) { return ToNative(--a); }, [](Native a) { return --a; }},
    {"LeadingZeros", [](WideInteger a) { return Native(LeadingZeros(a)); },
     [](Native a) { return Native(ReferenceLeadingZeros(a)); }},
    {"to uint64_t", [](WideInteger a) { return Native{static_cast<std::uint64_t>(a)}; },
     [](Native a) { return Native{static_cast<std::uint64_t>(a)}; }},
    {"to double", [](WideInteger a) { return DoubleBits(static_cast<double>(a)); },
     [](Native a) { return DoubleBits(static_cast<double>(a)); }},
};

struct ShiftOperation {
  const char* name;
  // The count must lie in 0 to 127: the native shift is undefined outside that range.
  Native (*portable)(WideInteger, int);
  Native (*native)(Native, int);
};

const ShiftOperation kShiftOperations[] = {
    {"<<", [](WideInteger a, int n) { return ToNative(a << n); },
     [](Native a, int n) { return a << n; }},
    {">>", [](WideInteger a, int n) { return ToNative(a >> n); },
     [](Native a, int n) { return a >> n; }},
    {"<<=", [](WideInteger a, int n) { return ToNative(a <<= n); },
     [](Native a, int n) { return a <<= n; }},
    {">>=", [](WideInteger a, int n) { return ToNative(a >>= n); },
     [](Native a, int n) { return a >>= n; }},
};

// Where carries, borrows, the halves' boundary and the shifts' special cases
// lie, and significands as soft_float.cc forms them.
const WideInteger kEdgeOperands[] = {
    0,
    1,
    2,
    3,
    0x7FFFFFFF,
    0xFFFFFFFF,
    0x100000000,
    kTopBit - 1,
    kTopBit,
    kTopBit + 1,
    kAllOnes,
    Halves(1, 0),
    Halves(1, 1),
    Halves(1, kAllOnes),
    Halves(0xFFFFFFFF, 0),
    Halves(0x100000000, 0),
    Halves(kTopBit - 1, kAllOnes),
    Halves(kTopBit, 0),
    Halves(kTopBit, 1),
    Halves(kAllOnes, 0),
    Halves(kAllOnes, kAllOnes - 1),
    Halves(kAllOnes, kAllOnes),
    Halves(0x5555555555555555, 0x5555555555555555),
    Halves(0xAAAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAA),
    Halves(0xC90FDAA22168C234, 0xC4C6628B80DC1CD1),
    Halves(0x2000000000000000, 0x4000000000000000),
};

// Compares the two types on one set of operands, and reports a difference
// with the operation and the operands, the first few of them in full.
class Comparison {
 public:
  // The total is checked when the object goes out of scope at the end of a test, so differences
  // past the detailed ones still show in the count.
  ~Comparison() { EXPECT_EQ(differences_, 0) << "operations that differ from unsigned __int128"; }

  void Binary(WideInteger a, WideInteger b) {
    for (const BinaryOperation& operation : kBinaryOperations) {
      if (operation.divides && b == 0) continue;
      Expect(operation.name, operation.portable(a, b), operation.native(ToNative(a), ToNative(b)),
             Hex(a) + ", " + Hex(b));
    }
  }
  void Unary(WideInteger a) {
    for (const UnaryOperation& operation : kUnaryOperations) {
      Expect(operation.name, operation.portable(a), operation.native(ToNative(a)), Hex(a));
    }
  }
  // Callers keep places within 0 to 127.
  void Shift(WideInteger a, int places) {
    for (const ShiftOperation& operation : kShiftOperations) {
      Expect(operation.name, operation.portable(a, places), operation.native(ToNative(a), places),
             Hex(a) + ", " + std::to_string(places));
    }
  }

 private:
  // ADD_FAILURE does not stop the test, so the remaining operations still run. With 25
  // differences, 20 are described and the destructor reports 25.
  void Expect(const char* name, Native portable, Native native, const std::string& operands) {
    if (portable == native) return;
    if (++differences_ <= 20) {
      ADD_FAILURE() << name << " (" << operands << "): " << Hex(portable) << ", unsigned __int128 "
                    << Hex(native);
    }
  }

  int differences_ = 0;
};

TEST(WideIntegerTest, EdgeOperandsMatchNative) {
  Comparison comparison;
  for (const WideInteger a : kEdgeOperands) {
    comparison.Unary(a);
    // The inner loop covers the whole table again, so each pair comes in both orders, which
    // matters for subtraction, division and the orderings, and each operand also meets itself.
    for (const WideInteger b : kEdgeOperands) comparison.Binary(a, b);
  }
}

TEST(WideIntegerTest, EveryShiftMatchesNative) {
  Comparison comparison;
  for (const WideInteger a : kEdgeOperands) {
    // The range takes in 0 and 64, where a shift built from 64-bit halves needs care: moving bits
    // across by 64 - places would be undefined at 0.
    for (int places = 0; places < 128; ++places) comparison.Shift(a, places);
  }
}

// Operands of every length from 0 to 128 bits, so that the products of two
// 64-bit numbers and divisions by small and large divisors are all common.
WideInteger RandomOperand(std::mt19937_64& random) {
  const WideInteger bits = Halves(random(), random());
  const int length = static_cast<int>(random() % 129);
  // Length 0 is answered apart, since it would need a shift by 128; the other lengths shift by 0
  // to 127. Length 3 shifts by 125 and leaves a value from 0 to 7, so the length is an upper
  // bound: the leading bits may be zero.
  return length == 0 ? 0 : bits >> (128 - length);
}

TEST(WideIntegerTest, RandomOperandsMatchNative) {
  std::mt19937_64 random(20240611);
  Comparison comparison;
  for (int i = 0; i < 200000; ++i) {
    // Drawn in separate statements, so that a always takes its numbers from the generator before
    // b.
    const WideInteger a = RandomOperand(random);
    const WideInteger b = RandomOperand(random);
    comparison.Binary(a, b);
    comparison.Unary(a);
    comparison.Shift(a, static_cast<int>(random() % 128));
  }
}

#endif  // __SIZEOF_INT128__

}  // namespace
}  // namespace intersect::arithmetic
