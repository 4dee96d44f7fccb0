// Hand-picked cases of the software extended arithmetic, one row per
// property, with the results and flags the x87 delivered for them (with
// every exception masked), so that the same table checks the software where
// there is no x87. Values are written as {significand, sign and exponent}.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "arithmetic/soft/soft_float.h"
#include "tests/support/extended_fields.h"
#include "tests/support/soft_loads.h"

namespace intersect::arithmetic::soft {
namespace {

// Puts the sign and exponent before the significand, the reverse of the order in the tables'
// braces, so 1.0 without flags reads "3FFF:8000000000000000 flags 00". The differential program's
// replay mode reads operands in the same exponent:significand form.
std::string Show(ExtendedFields b, unsigned flags) {
  char text[64];
  // Four digits, a colon, sixteen digits and the flags stay well inside the 64 bytes, even if the
  // flags were to need eight hex digits instead of two.
  std::snprintf(text, sizeof text, "%04X:%016" PRIX64 " flags %02X", b.signExponent, b.significand,
                flags);
  return text;
}

::testing::AssertionResult Matches(Result actual, ExtendedFields expected, unsigned flags) {
  // Flags must be equal as a whole, so a flag too many fails the row just as a missing one does.
  // The value is compared in its bits, not as a number: the tables tell -0 from +0 and one NaN
  // from another.
  if (support::SameBits(actual.value, expected) && actual.flags == flags) {
    return ::testing::AssertionSuccess();
  }
  // Carrying both sides in the assertion's result lets EXPECT_TRUE print them; a bare bool would
  // only report false.
  return ::testing::AssertionFailure() << "got " << Show(actual.value, actual.flags)
                                       << ", the x87 gives " << Show(expected, flags);
}

// Rows fill this by position, and three neighbouring fields share one type, so reordering them
// would still compile while swapping operands and results in the tables.
struct BinaryCase {
  const char* name;
  ExtendedFields a;
  ExtendedFields b;
  ExtendedFields expected;
  // The complete set of exceptions, joined with |; 0 demands that the operation raise none.
  unsigned flags;
};

// Runs a table through one operation of two operands. A row runs once, as operation(a, b) and not
// swapped, so a case that should hold in both orders needs two rows.
void ExpectRows(Result (*operation)(ExtendedFields, ExtendedFields),
                std::span<const BinaryCase> rows) {
  for (const BinaryCase& row : rows) {
    // All rows fail at the same source line, so the row's name in the trace is what tells them
    // apart.
    SCOPED_TRACE(row.name);
    // EXPECT rather than ASSERT: after a failing row the remaining ones still run and report.
    EXPECT_TRUE(Matches(operation(row.a, row.b), row.expected, row.flags));
  }
}

// The tie rows use 1.0 (exponent 0x3FFF) and 2^-64 (0x3FBF, 64 lower), which is half of the last
// bit of 1.0. The even significand ...00 stays, the odd ...01 goes up to ...02, and one more bit
// in the small operand lifts ...00 to ...01. Between two NaNs a quiet one beats a signalling one,
// even where the latter would have the larger significand once quieted; between quiet ones the
// larger significand wins, then the positive sign. Unsupported encodings come before any NaN, and
// a NaN suppresses the denormal flag.
constexpr BinaryCase kAddCases[] = {
    {"RoundsTiesToEvenDown",
     {0x8000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3FBF},
     {0x8000000000000000, 0x3FFF},
     kInexact},
    {"RoundsTiesToEvenUp",
     {0x8000000000000001, 0x3FFF},
     {0x8000000000000000, 0x3FBF},
     {0x8000000000000002, 0x3FFF},
     kInexact},
    {"RoundsAboveTieUp",
     {0x8000000000000000, 0x3FFF},
     {0x8000000000000001, 0x3FBF},
     {0x8000000000000001, 0x3FFF},
     kInexact},
    {"CarryRaisesExponent",
     {0xFFFFFFFFFFFFFFFF, 0x3FFF},
     {0x8000000000000000, 0x3FBF},
     {0x8000000000000000, 0x4000},
     kInexact},
    {"SignedZerosBothNegative",
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x8000},
     0},
    {"SignedZerosMixed",
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x0000},
     {0x0000000000000000, 0x0000},
     0},
    {"SignedZerosCancellation",
     {0xC000000000000000, 0xBFFF},
     {0xC000000000000000, 0x3FFF},
     {0x0000000000000000, 0x0000},
     0},
    {"DenormalsSumToNormal",
     {0x4000000000000001, 0x0000},
     {0x4000000000000001, 0x0000},
     {0x8000000000000002, 0x0001},
     kDenormal},
    {"GradualUnderflowCancellation",
     {0x8000000000000000, 0x0001},
     {0x0000000000000001, 0x8000},
     {0x7FFFFFFFFFFFFFFF, 0x0000},
     kDenormal},
    {"PseudoDenormalOperand",
     {0x8000000000000000, 0x0000},
     {0x0000000000000000, 0x0000},
     {0x8000000000000000, 0x0001},
     kDenormal},
    {"OverflowToInfinity",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000000, 0x7FFF},
     kOverflow | kInexact},
    {"InvalidGivesIndefinite",
     {0x8000000000000000, 0x7FFF},
     {0x8000000000000000, 0xFFFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"QuietNaNPropagates",
     {0x8000000000000000, 0x3FFF},
     {0xC000000000001234, 0x7FFF},
     {0xC000000000001234, 0x7FFF},
     0},
    {"SignallingNaNQuieted",
     {0x8000000000005678, 0x7FFF},
     {0x8000000000000000, 0x3FFF},
     {0xC000000000005678, 0x7FFF},
     kInvalid},
    {"QuietNaNOverSignalling",
     {0x8000000000005678, 0x7FFF},
     {0xC000000000000000, 0xFFFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"LargerSignificandNaN",
     {0xC000000000000001, 0xFFFF},
     {0xC000000000001234, 0x7FFF},
     {0xC000000000001234, 0x7FFF},
     0},
    {"EqualNaNsPositiveWins",
     {0xC000000000000001, 0xFFFF},
     {0xC000000000000001, 0x7FFF},
     {0xC000000000000001, 0x7FFF},
     0},
    {"NaNHidesDenormal",
     {0xC000000000001234, 0x7FFF},
     {0x0000000000000005, 0x0000},
     {0xC000000000001234, 0x7FFF},
     0},
    {"UnnormalIsInvalid",
     {0x4000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"PseudoInfinityIsInvalid",
     {0x0000000000000000, 0x7FFF},
     {0x8000000000000000, 0x3FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"UnsupportedBeatsNaN",
     {0x4000000000000000, 0x7FFF},
     {0xC000000000001234, 0x7FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
};

// Cancellation leaves (1 + 2^-63) - 1 = 2^-63, exponent 0x3FFF - 63 = 0x3FC0, with nothing lost
// and no flag. An operand too small to change the result must still raise kInexact, as with
// 0x3F00, 255 exponents below 1.0. NaNKeepsItsSign rules out a subtraction that merely flips b's
// sign and adds, since it would return the NaN with 0xFFFF. Equal finite operands give +0, while
// -0 minus +0 stays -0.
constexpr BinaryCase kSubtractCases[] = {
    {"SignedZerosSelf",
     {0x8000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3FFF},
     {0x0000000000000000, 0x0000},
     0},
    {"SignedZerosNegativeMinusPositive",
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x0000},
     {0x0000000000000000, 0x8000},
     0},
    {"SignedZerosNegativeMinusNegative",
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x8000},
     {0x0000000000000000, 0x0000},
     0},
    {"CancellationIsExact",
     {0x8000000000000001, 0x3FFF},
     {0x8000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3FC0},
     0},
    {"RoundsTiesToEven",
     {0x8000000000000001, 0x3FFF},
     {0x8000000000000000, 0x3FBE},
     {0x8000000000000001, 0x3FFF},
     kInexact},
    {"FarOperandRoundsBack",
     {0x8000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3F00},
     {0x8000000000000000, 0x3FFF},
     kInexact},
    {"InvalidGivesIndefinite",
     {0x8000000000000000, 0x7FFF},
     {0x8000000000000000, 0x7FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"NaNKeepsItsSign",
     {0x8000000000000000, 0x3FFF},
     {0xC000000000001234, 0x7FFF},
     {0xC000000000001234, 0x7FFF},
     0},
};

// GradualUnderflowRoundsOnce catches double rounding. In units of the smallest denormal the exact
// product ends in FB and a fraction just below one half, so it rounds down to ...FB. Rounded to 64
// bits first, the fraction would become exactly one half, and the odd ...FB would then go up to
// ...FC. In TininessAfterRounding the product is (1 - 2^-126) times the smallest normal; it rounds
// to that normal at 64 bits, so it does not count as tiny and only kInexact is raised. An exact
// denormal result raises no underflow either.
constexpr BinaryCase kMultiplyCases[] = {
    {"RoundsTiesToEven",
     {0x8000000080000000, 0x3FFF},
     {0x8000000080000000, 0x3FFF},
     {0x8000000100000000, 0x3FFF},
     kInexact},
    {"RoundsTiesToEvenUp",
     {0x8000000180000000, 0x3FFF},
     {0x8000000080000000, 0x3FFF},
     {0x8000000200000002, 0x3FFF},
     kInexact},
    {"GradualUnderflowExact",
     {0x8000000000000000, 0x0001},
     {0x8000000000000000, 0x3FFE},
     {0x4000000000000000, 0x0000},
     0},
    {"GradualUnderflowRounds",
     {0xC000000000000000, 0x3FFE},
     {0x0000000000000003, 0x0000},
     {0x0000000000000002, 0x0000},
     kDenormal | kUnderflow | kInexact},
    {"GradualUnderflowRoundsOnce",
     {0xEAD7182D83ACFB7E, 0x3FF7},
     {0x8000000000000001, 0x0001},
     {0x00EAD7182D83ACFB, 0x0000},
     kUnderflow | kInexact},
    {"TininessAfterRounding",
     {0xFFFFFFFFFFFFFFFE, 0x3FFE},
     {0x8000000000000001, 0x0001},
     {0x8000000000000000, 0x0001},
     kInexact},
    {"UnderflowToZero",
     {0x0000000000000001, 0x0000},
     {0x8000000000000000, 0x3FFD},
     {0x0000000000000000, 0x0000},
     kDenormal | kUnderflow | kInexact},
    {"UnderflowToSmallestDenormal",
     {0x0000000000000001, 0x0000},
     {0x8000000000000001, 0x3FFE},
     {0x0000000000000001, 0x0000},
     kDenormal | kUnderflow | kInexact},
    {"UnderflowKeepsSign",
     {0x0000000012345678, 0x8000},
     {0x7FFFFFFFFFFFFFFF, 0x0000},
     {0x0000000000000000, 0x8000},
     kDenormal | kUnderflow | kInexact},
    {"OverflowToInfinity",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000000, 0x4000},
     {0x8000000000000000, 0x7FFF},
     kOverflow | kInexact},
    {"OverflowAfterRounding",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000001, 0x3FFF},
     {0x8000000000000000, 0x7FFF},
     kOverflow | kInexact},
    {"LargestFiniteKept",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000000, 0x3FFF},
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     0},
    {"InvalidGivesIndefinite",
     {0x0000000000000000, 0x8000},
     {0x8000000000000000, 0x7FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"SignedZeros",
     {0x0000000000000000, 0x8000},
     {0x8000000000000000, 0x3FFF},
     {0x0000000000000000, 0x8000},
     0},
    {"InfinityTimesDenormal",
     {0x8000000000000000, 0x7FFF},
     {0x0000000000000007, 0x8000},
     {0x8000000000000000, 0xFFFF},
     kDenormal},
};

// A finite nonzero number over zero raises kZeroDivide alone, even when the dividend is denormal,
// whereas infinity over zero raises nothing. A denormal divisor does set kDenormal, also under a
// zero or an infinite dividend. GradualUnderflow divides the smallest normal by 3: 2^63 / 3 units
// of the smallest denormal is 0x2AAAAAAAAAAAAAAA and two thirds, which rounds up to ...AB.
constexpr BinaryCase kDivideCases[] = {
    {"RoundsToNearest",
     {0x8000000000000000, 0x3FFF},
     {0xC000000000000000, 0x4000},
     {0xAAAAAAAAAAAAAAAB, 0x3FFD},
     kInexact},
    {"ExactQuotient",
     {0xF000000000000000, 0x4002},
     {0xA000000000000000, 0x4000},
     {0xC000000000000000, 0x4001},
     0},
    {"ZeroDivide",
     {0x0000000000001234, 0x8000},
     {0x0000000000000000, 0x0000},
     {0x8000000000000000, 0xFFFF},
     kZeroDivide},
    {"ZeroDivideFinite",
     {0x8000000000000000, 0x3FFF},
     {0x0000000000000000, 0x8000},
     {0x8000000000000000, 0xFFFF},
     kZeroDivide},
    {"InfinityOverZero",
     {0x8000000000000000, 0x7FFF},
     {0x0000000000000000, 0x8000},
     {0x8000000000000000, 0xFFFF},
     0},
    {"ZeroOverZeroInvalid",
     {0x0000000000000000, 0x0000},
     {0x0000000000000000, 0x8000},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"InfinityOverInfinityInvalid",
     {0x8000000000000000, 0x7FFF},
     {0x8000000000000000, 0x7FFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"InfinityOverDenormal",
     {0x8000000000000000, 0x7FFF},
     {0x0000000000000009, 0x0000},
     {0x8000000000000000, 0x7FFF},
     kDenormal},
    {"ZeroOverDenormal",
     {0x0000000000000000, 0x8000},
     {0x0000000000000009, 0x0000},
     {0x0000000000000000, 0x8000},
     kDenormal},
    {"GradualUnderflow",
     {0x8000000000000000, 0x0001},
     {0xC000000000000000, 0x4000},
     {0x2AAAAAAAAAAAAAAB, 0x0000},
     kUnderflow | kInexact},
    {"OverflowToInfinity",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000000, 0x3FFE},
     {0x8000000000000000, 0x7FFF},
     kOverflow | kInexact},
    {"OverflowFromDenormalDivisor",
     {0x8000000000000000, 0x3FFF},
     {0x0000000000000003, 0x0000},
     {0x8000000000000000, 0x7FFF},
     kDenormal | kOverflow | kInexact},
};

TEST(SoftFloat, AddMatchesTheX87) { ExpectRows(Add, kAddCases); }
// The row's a is the minuend and its b the subtrahend; in the division below, likewise, a is the
// dividend.
TEST(SoftFloat, SubtractMatchesTheX87) { ExpectRows(Subtract, kSubtractCases); }
TEST(SoftFloat, MultiplyMatchesTheX87) { ExpectRows(Multiply, kMultiplyCases); }
TEST(SoftFloat, DivideMatchesTheX87) { ExpectRows(Divide, kDivideCases); }

struct UnaryCase {
  const char* name;
  ExtendedFields a;
  ExtendedFields expected;
  unsigned flags;
};

// The smallest denormal, 2^-16445, has an odd exponent, so its root is sqrt(2) * 2^-8223: the
// significand of sqrt(2) with exponent field 16383 - 8223 = 0x1FE0. The root of the largest finite
// number lies just under the midpoint between all ones and the next power of two, so it must stay
// at all ones. A negative operand is invalid and nothing more, even when denormal, but -0 passes
// through unchanged.
constexpr UnaryCase kSquareRootCases[] = {
    {"ExactRoot", {0x9000000000000000, 0x4002}, {0xC000000000000000, 0x4000}, 0},
    {"RoundsToNearestTwo", {0x8000000000000000, 0x4000}, {0xB504F333F9DE6484, 0x3FFF}, kInexact},
    {"RoundsToNearestThree", {0xC000000000000000, 0x4000}, {0xDDB3D742C265539E, 0x3FFF}, kInexact},
    {"SignedZeros", {0x0000000000000000, 0x8000}, {0x0000000000000000, 0x8000}, 0},
    {"InfinityStays", {0x8000000000000000, 0x7FFF}, {0x8000000000000000, 0x7FFF}, 0},
    {"NegativeIsInvalid", {0x8000000000000000, 0xBFFF}, {0xC000000000000000, 0xFFFF}, kInvalid},
    {"NegativeInfinityIsInvalid",
     {0x8000000000000000, 0xFFFF},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"NegativeDenormalIsInvalidOnly",
     {0x0000000000000001, 0x8000},
     {0xC000000000000000, 0xFFFF},
     kInvalid},
    {"DenormalOperand",
     {0x0000000000000001, 0x0000},
     {0xB504F333F9DE6484, 0x1FE0},
     kDenormal | kInexact},
    {"LargestFinite", {0xFFFFFFFFFFFFFFFF, 0x7FFE}, {0xFFFFFFFFFFFFFFFF, 0x5FFE}, kInexact},
    {"SignallingNaNQuieted", {0x8000000000000001, 0xFFFF}, {0xC000000000000001, 0xFFFF}, kInvalid},
    {"UnnormalIsInvalid", {0x0000000000000001, 0x4000}, {0xC000000000000000, 0xFFFF}, kInvalid},
};

// Has its own loop because ExpectRows accepts only operations with two operands.
TEST(SoftFloat, SquareRootMatchesTheX87) {
  for (const UnaryCase& row : kSquareRootCases) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(Matches(SquareRoot(row.a), row.expected, row.flags));
  }
}

struct FromDoubleCase {
  const char* name;
  // Held as an integer so that a row can spell out a denormal, a signed zero or a NaN's payload
  // bit by bit.
  std::uint64_t doubleBits;
  ExtendedFields expected;
  unsigned flags;
};

// A double's fraction moves up by 11 bits, so the payload 0x123 becomes 0x91800. Double denormals
// are normal numbers in the wider format and must be normalized: the smallest, 2^-1074, gets
// exponent 16383 - 1074 = 0x3BCD, or 0xBBCD with the sign, and still raises kDenormal for its
// operand. No row expects kInexact, as every finite double fits exactly.
constexpr FromDoubleCase kFromDoubleCases[] = {
    {"Exact", 0x3FF0000000000001, {0x8000000000000800, 0x3FFF}, 0},
    {"DoubleDenormalIsNormalized", 0x8000000000000001, {0x8000000000000000, 0xBBCD}, kDenormal},
    {"LargestDoubleDenormal", 0x000FFFFFFFFFFFFF, {0xFFFFFFFFFFFFF000, 0x3C00}, kDenormal},
    {"SignedZero", 0x8000000000000000, {0x0000000000000000, 0x8000}, 0},
    {"Infinity", 0xFFF0000000000000, {0x8000000000000000, 0xFFFF}, 0},
    {"QuietNaNPayload", 0x7FF8000000000123, {0xC000000000091800, 0x7FFF}, 0},
    {"SignallingNaNQuieted", 0xFFF0000000000001, {0xC000000000000800, 0xFFFF}, kInvalid},
};

TEST(SoftFloat, FromDoubleMatchesTheX87) {
  for (const FromDoubleCase& row : kFromDoubleCases) {
    SCOPED_TRACE(row.name);
    double d;
    // Copies the bit pattern. A cast would convert the integer's value instead and turn
    // 0x3FF0000000000001 into about 4.6e18.
    std::memcpy(&d, &row.doubleBits, sizeof d);
    EXPECT_TRUE(Matches(support::FromDouble(d), row.expected, row.flags));
  }
}

// Has no flags field: a 64-bit significand holds the magnitude of every int64 exactly, so there is
// nothing to raise.
struct FromInt64Case {
  const char* name;
  std::int64_t n;
  ExtendedFields expected;
};

// INT64_MAX has 63 one bits, so normalizing shifts it up by one to ...FE with exponent 16383 + 62
// = 0x403D. INT64_MIN has the magnitude 2^63, which no int64 can hold, so its sign must be split
// off without a signed negation. 12345 is 0x3039, 14 bits long, hence exponent 16383 + 13 =
// 0x400C.
constexpr FromInt64Case kFromInt64Cases[] = {
    {"Zero", 0, {0x0000000000000000, 0x0000}},
    {"MinusOne", -1, {0x8000000000000000, 0xBFFF}},
    {"Largest", INT64_MAX, {0xFFFFFFFFFFFFFFFE, 0x403D}},
    {"Smallest", INT64_MIN, {0x8000000000000000, 0xC03E}},
    {"Odd", 12345, {0xC0E4000000000000, 0x400C}},
};

TEST(SoftFloat, FromInt64MatchesTheX87) {
  for (const FromInt64Case& row : kFromInt64Cases) {
    SCOPED_TRACE(row.name);
    // FromInt64 yields a bare value; wrapping it with zero flags makes it fit Matches, where only
    // the value can then make a difference.
    EXPECT_TRUE(Matches(Result{support::FromInt64(row.n), 0}, row.expected, 0));
  }
}

struct ToDoubleCase {
  const char* name;
  ExtendedFields a;
  // The double's bits, since comparing doubles would take -0 for +0 and find a NaN unequal to
  // itself.
  std::uint64_t expectedBits;
  unsigned flags;
};

// For normal results 11 bits are dropped, so 0x400 in the low bits is a tie: it goes down to the
// even neighbour, 0xC00 goes up, and 0x401 is above the tie. Two rows at exponent 0x3C00 both give
// the smallest normal with different flags. ...FC00 already rounds up to it at 53 bits and is not
// tiny; ...F800 fits 53 bits below it, so it is tiny and also raises kUnderflow. Past the largest
// double, ...FBFF still rounds down, while the tie ...FC00 overflows to infinity. Truncating a
// NaN's payload is not inexact, and an extended denormal operand does not raise kDenormal here.
constexpr ToDoubleCase kToDoubleCases[] = {
    {"Exact", {0x8000000000000000, 0x3FFF}, 0x3FF0000000000000, 0},
    {"DoubleStoreRoundsOnce", {0x8000000000000400, 0x3FFF}, 0x3FF0000000000000, kInexact},
    {"DoubleStoreRoundsTieUp", {0x8000000000000C00, 0x3FFF}, 0x3FF0000000000002, kInexact},
    {"DoubleStoreRoundsAboveTie", {0x8000000000000401, 0x3FFF}, 0x3FF0000000000001, kInexact},
    {"DoubleStoreExactDenormal", {0xC000000000000000, 0x3C00}, 0x000C000000000000, 0},
    {"DoubleStoreDenormalTie",
     {0xC000000000000000, 0x3BCD},
     0x0000000000000002,
     kUnderflow | kInexact},
    {"DoubleStoreDenormalRoundsOnce",
     {0x800000002FFFFC00, 0x3BEF},
     0x0000000400000001,
     kUnderflow | kInexact},
    {"DoubleStoreToSmallestNormal", {0xFFFFFFFFFFFFFC00, 0x3C00}, 0x0010000000000000, kInexact},
    {"DoubleStoreTinyRoundsUpToNormal",
     {0xFFFFFFFFFFFFF800, 0x3C00},
     0x0010000000000000,
     kUnderflow | kInexact},
    {"DoubleStoreLargestDenormal",
     {0xFFFFFFFFFFFFF400, 0x3C00},
     0x000FFFFFFFFFFFFF,
     kUnderflow | kInexact},
    {"DoubleStoreUnderflowToZero",
     {0xFFFFFFFFFFFFFFFF, 0x3BCB},
     0x0000000000000000,
     kUnderflow | kInexact},
    {"DoubleStoreExtendedDenormal",
     {0x0000000000000001, 0x8000},
     0x8000000000000000,
     kUnderflow | kInexact},
    {"DoubleStoreLargest", {0xFFFFFFFFFFFFF800, 0x43FE}, 0x7FEFFFFFFFFFFFFF, 0},
    {"DoubleStoreBelowOverflowTie", {0xFFFFFFFFFFFFFBFF, 0x43FE}, 0x7FEFFFFFFFFFFFFF, kInexact},
    {"DoubleStoreOverflowTie",
     {0xFFFFFFFFFFFFFC00, 0xC3FE},
     0xFFF0000000000000,
     kOverflow | kInexact},
    {"DoubleStoreOverflow", {0x8000000000000000, 0x4400}, 0x7FF0000000000000, kOverflow | kInexact},
    {"DoubleStoreExtendedOverflow",
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     0x7FF0000000000000,
     kOverflow | kInexact},
    {"QuietNaNPayloadTruncated", {0xC000000000091FFF, 0xFFFF}, 0xFFF8000000000123, 0},
    {"SignallingNaNQuieted", {0x8000000000000800, 0x7FFF}, 0x7FF8000000000001, kInvalid},
    {"UnnormalIsInvalid", {0x7000000000000000, 0x3FFF}, 0xFFF8000000000000, kInvalid},
    {"SignedZero", {0x0000000000000000, 0x8000}, 0x8000000000000000, 0},
    {"Infinity", {0x8000000000000000, 0xFFFF}, 0xFFF0000000000000, 0},
};

TEST(SoftFloat, ToDoubleMatchesTheX87) {
  for (const ToDoubleCase& row : kToDoubleCases) {
    SCOPED_TRACE(row.name);
    const DoubleResult result = ToDouble(row.a);
    std::uint64_t bits;
    std::memcpy(&bits, &result.value, sizeof bits);
    // Bits and flags are checked separately, so a row wrong in both reports both.
    EXPECT_EQ(bits, row.expectedBits)
        << std::hex << "got " << bits << ", the x87 gives " << row.expectedBits;
    EXPECT_EQ(result.flags, row.flags);
  }
}

struct CompareCase {
  const char* name;
  ExtendedFields a;
  ExtendedFields b;
  // How a stands to b, so kLess means a < b.
  Order order;
  unsigned flags;
};

// Order follows value, not encoding: the two zeros are equal, and so are a pseudo-denormal with
// exponent field 0 and the normal with field 1 and the same significand. Among negatives the
// larger magnitude is the lesser. A quiet NaN is unordered without a flag, while a signalling one
// also raises kInvalid. So does a zero significand under exponent 0x3FFF, which is an unsupported
// encoding and not a zero.
constexpr CompareCase kCompareCases[] = {
    {"Less", {0x8000000000000000, 0x3FFF}, {0x8000000000000000, 0x4000}, Order::kLess, 0},
    {"Greater", {0x8000000000000000, 0x3FFF}, {0x8000000000000000, 0xC000}, Order::kGreater, 0},
    {"ZerosEqual", {0x0000000000000000, 0x8000}, {0x0000000000000000, 0x0000}, Order::kEqual, 0},
    {"NegativesOrdered",
     {0x8000000000000001, 0xBFFF},
     {0x8000000000000000, 0xBFFF},
     Order::kLess,
     0},
    {"PseudoDenormalEqualsNormal",
     {0x8000000000000000, 0x0000},
     {0x8000000000000000, 0x0001},
     Order::kEqual,
     kDenormal},
    {"DenormalOperand",
     {0x0000000000000001, 0x0000},
     {0x0000000000000000, 0x0000},
     Order::kGreater,
     kDenormal},
    {"InfinitiesEqual",
     {0x8000000000000000, 0x7FFF},
     {0x8000000000000000, 0x7FFF},
     Order::kEqual,
     0},
    {"QuietNaNUnordered",
     {0xC000000000001234, 0x7FFF},
     {0x8000000000000000, 0x3FFF},
     Order::kUnordered,
     0},
    {"SignallingNaNInvalid",
     {0x8000000000000000, 0x3FFF},
     {0x8000000000005678, 0x7FFF},
     Order::kUnordered,
     kInvalid},
    {"UnnormalInvalid",
     {0x0000000000000000, 0x3FFF},
     {0x8000000000000000, 0x3FFF},
     Order::kUnordered,
     kInvalid},
};

TEST(SoftFloat, CompareMatchesTheX87) {
  for (const CompareCase& row : kCompareCases) {
    SCOPED_TRACE(row.name);
    const Comparison result = Compare(row.a, row.b);
    // The casts let gtest print the two orders as plain numbers when they differ.
    EXPECT_EQ(static_cast<int>(result.order), static_cast<int>(row.order));
    EXPECT_EQ(result.flags, row.flags);
  }
}

}  // namespace
}  // namespace intersect::arithmetic::soft
