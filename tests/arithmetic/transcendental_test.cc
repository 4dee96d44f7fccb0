// The software fpatan, fsin and fcos on hand-picked operands, bit for bit:
// the x87's answers for the special operands (found on the processor), and
// correctly rounded values elsewhere, including operands where the x87 is
// off in the last bits and the software is not. Then against MPFR on drawn
// operands, at every precision the functions can compute with. Runs on any
// processor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "arithmetic/soft/soft_float.h"
#include "arithmetic/soft/soft_transcendental.h"
#include "mpfr_reference.h"
#include "tests/support/extended_fields.h"

namespace intersect::arithmetic::soft {
namespace {

// Selects which function a table row runs; Evaluate switches on it, so a new value needs a branch
// there.
enum class Function { kArcTangent2, kSine, kCosine };

// One row of the table. The nested braces in kCases list the significand first, then the combined
// sign and exponent field: {0xC90FDAA22168C235, 0xC000} has the sign bit set and exponent field
// 0x4000, one above the bias, so it is -pi. Rows for fsin and fcos leave x as {}, and Evaluate
// does not read it there.
struct Case {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores, as GoogleTest demands.
  const char* name;
  Function function;
  ExtendedFields operand;  // y of fpatan, or the operand of fsin and fcos
  ExtendedFields x;        // x of fpatan
  ExtendedFields expected;
  // The complete set of flags, compared for equality: a flag raised in excess fails the row just
  // as a missing one does.
  unsigned flags;
};

// The significand of 1.0, the integer bit alone. With other exponent fields it serves for powers
// of two, and for the infinities below.
constexpr std::uint64_t kOne = kIntegerBit;
constexpr ExtendedFields kPlusZero = WithSign(false, 0, 0);
constexpr ExtendedFields kMinusZero = WithSign(true, 0, 0);
constexpr ExtendedFields kPlusOne = WithSign(false, kExtendedBias, kOne);
constexpr ExtendedFields kPlusInfinity = WithSign(false, kExponentMask, kOne);
constexpr ExtendedFields kMinusInfinity = WithSign(true, kExponentMask, kOne);
constexpr ExtendedFields kSmallestDenormal = WithSign(false, 0, 1);
// The low bits of the NaNs tell them apart. This is kSignallingNaN with the quiet bit set, so it
// is also what quieting that operand must give.
constexpr ExtendedFields kQuietNaN = WithSign(false, kExponentMask, kOne | kQuietBit | 1);
constexpr ExtendedFields kMinusQuietNaN = WithSign(true, kExponentMask, kOne | kQuietBit | 1);
constexpr ExtendedFields kSignallingNaN = WithSign(false, kExponentMask, kOne | 1);
// Payload 2 instead of 1 makes its significand differ from kSignallingNaN's, so a result shows
// which operand it came from; quieted, it reads 0xC000000000000002.
constexpr ExtendedFields kMinusSignallingNaN = WithSign(true, kExponentMask, kOne | 2);
// The exponent field of 1.0 without the integer bit, an encoding the x87 does not support and
// answers with the indefinite NaN and the invalid flag.
constexpr ExtendedFields kUnnormal = WithSign(false, kExtendedBias, kOne >> 1);
// Pi rounded to 64 bits, which lands slightly above pi. Its sine is therefore a tiny negative
// number, about -5.0e-20, and the fsin row expects the sign bit in 0xBFBE.
constexpr ExtendedFields kPi = WithSign(false, kExtendedBias + 1, 0xC90FDAA22168C235);
constexpr unsigned kPU = kInexact | kUnderflow;

constexpr Function kAtan = Function::kArcTangent2;
constexpr Function kSin = Function::kSine;
constexpr Function kCos = Function::kCosine;

const Case kCases[] = {
    // fpatan: the x87's table of zeros, infinities and NaNs.
    {"AtanPlusZeroOverPlusZeroIsPlusZero", kAtan, kPlusZero, kPlusZero, kPlusZero, 0},
    {"AtanMinusZeroOverMinusZeroIsMinusPi",
     kAtan,
     kMinusZero,
     kMinusZero,
     {0xC90FDAA22168C235, 0xC000},
     kInexact},
    {"AtanOneOverMinusZeroIsHalfPi",
     kAtan,
     kPlusOne,
     kMinusZero,
     {0xC90FDAA22168C235, 0x3FFF},
     kInexact},
    {"AtanInfinityOverMinusInfinityIsThreeQuarterPi",
     kAtan,
     kPlusInfinity,
     kMinusInfinity,
     {0x96CBE3F9990E91A8, 0x4000},
     kInexact},
    {"AtanMinusInfinityOverInfinityIsMinusQuarterPi",
     kAtan,
     kMinusInfinity,
     kPlusInfinity,
     {0xC90FDAA22168C235, 0xBFFE},
     kInexact},
    {"AtanFiniteOverInfinityIsExactZero", kAtan, kPlusOne, kPlusInfinity, kPlusZero, 0},
    {"AtanSignallingNaNIsQuietedAndInvalid", kAtan, kSignallingNaN, kPlusOne, kQuietNaN, kInvalid},
    {"AtanQuietNaNWinsOverLargerSignalling", kAtan, kQuietNaN, kMinusSignallingNaN, kQuietNaN,
     kInvalid},
    {"AtanEqualNaNsGiveThePositive", kAtan, kMinusQuietNaN, kQuietNaN, kQuietNaN, 0},
    {"AtanUnnormalIsInvalidEvenBesideNaN", kAtan, kUnnormal, kQuietNaN, kIndefinite, kInvalid},
    {"AtanDenormalZeroOverOneRaisesDenormal", kAtan, kPlusZero, kSmallestDenormal, kPlusZero,
     kDenormal},
    // fpatan computed: rounded once, gradual underflow.
    {"AtanOneOverOneIsQuarterPi",
     kAtan,
     kPlusOne,
     kPlusOne,
     {0xC90FDAA22168C235, 0x3FFE},
     kInexact},
    {"AtanMinusOneOverMinusOneIsMinusThreeQuarterPi",
     kAtan,
     {kOne, 0xBFFF},
     {kOne, 0xBFFF},
     {0x96CBE3F9990E91A8, 0xC000},
     kInexact},
    {"AtanDenormalOverOneIsThatDenormalUnderflowing", kAtan, kSmallestDenormal, kPlusOne,
     kSmallestDenormal, kPU | kDenormal},
    {"AtanBelowHalfTheSmallestDenormalIsZero",
     kAtan,
     kSmallestDenormal,
     {kOne, 0x403E},
     kPlusZero,
     kPU | kDenormal},
    {"AtanJustUnderHalfTheSmallestDenormalIsZero",
     kAtan,
     {0x4000000000000000, 0x8000},
     {kOne, 0x403E},
     kMinusZero,
     kPU | kDenormal},  // the quotient is that half exactly; atan is below it
    {"AtanSmallestNormalOverOneStaysNormal",
     kAtan,
     {kOne, 0x0001},
     kPlusOne,
     {kOne, 0x0001},
     kInexact},
    {"AtanTinyQuotientRoundsCorrectly",
     kAtan,
     {kOne, 0x403E},
     {0xFFFFFFFFFFFFFFFF, 0x7FFE},
     {0x8000000000000001, 0x003E},
     kInexact},  // the x87 gives ...0000
    // fsin.
    {"SinMinusZeroIsMinusZero", kSin, kMinusZero, {}, kMinusZero, 0},
    {"SinOfOne", kSin, kPlusOne, {}, {0xD76AA47848677021, 0x3FFE}, kInexact},
    {"SinOfPiIsItsTinyRemainder", kSin, kPi, {}, {0xECE675D1FC8F8CBB, 0xBFBE}, kInexact},
    {"SinCorrectlyRoundedWhereTheX87IsNot",
     kSin,
     {0xC9829A96089DEDC1, 0x4000},
     {},
     {0xE57F6CD7F0BE3175, 0xBFF7},
     kInexact},  // the x87 gives ...317F
    {"SinDenormalIsItselfUnderflowing",
     kSin,
     kSmallestDenormal,
     {},
     kSmallestDenormal,
     kPU | kDenormal},
    {"SinPseudoDenormalComesBackNormalized",
     kSin,
     {0x8000000000000001, 0x0000},
     {},
     {0x8000000000000001, 0x0001},
     kInexact | kDenormal},
    {"SinTwoToThe63IsLeftAsItIs", kSin, {kOne, 0xC03E}, {}, {kOne, 0xC03E}, 0},
    {"SinInfinityIsInvalid", kSin, kMinusInfinity, {}, kIndefinite, kInvalid},
    {"SinSignallingNaNIsQuietedAndInvalid",
     kSin,
     kMinusSignallingNaN,
     {},
     {0xC000000000000002, 0xFFFF},
     kInvalid},
    // fcos.
    {"CosMinusZeroIsOne", kCos, kMinusZero, {}, kPlusOne, 0},
    {"CosOfOne", kCos, kPlusOne, {}, {0x8A51407DA8345C92, 0x3FFE}, kInexact},
    {"CosDenormalIsOneInexact", kCos, kSmallestDenormal, {}, kPlusOne, kInexact | kDenormal},
    {"CosJustBelowTwoToThe63IsReduced",
     kCos,
     {0xFFFFFFFFFFFFFFFF, 0x403D},
     {},
     {0xFAC035EC484929C2, 0x3FFD},
     kInexact},  // the x87's shorter pi gives F56EC1E0A37C4176
    {"CosQuietNaNComesBack", kCos, kMinusQuietNaN, {}, kMinusQuietNaN, 0},
    {"CosUnnormalIsInvalid", kCos, kUnnormal, {}, kIndefinite, kInvalid},
};

// Calls the functions without a limb count, so the rows check the finished results and not a
// single attempt at one precision.
Result Evaluate(const Case& c) {
  switch (c.function) {
    case Function::kArcTangent2: return ArcTangent2(c.operand, c.x);
    case Function::kSine: return Sine(c.operand);
    case Function::kCosine: return Cosine(c.operand);
  }
  // Reached only if the function field holds none of the enumerated values.
  return {};
}

class TranscendentalTest : public testing::TestWithParam<Case> {};

// Compares the fields as integers. A floating-point comparison would take -0 for +0 and would find
// a NaN unequal to itself.
TEST_P(TranscendentalTest, GivesTheBitsAndFlags) {
  const Case& c = GetParam();
  const Result r = Evaluate(c);
  EXPECT_EQ(r.value.signExponent, c.expected.signExponent) << c.name;
  EXPECT_EQ(r.value.significand, c.expected.significand) << c.name;
  EXPECT_EQ(r.flags, c.flags) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TranscendentalTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// ---- Against MPFR ----------------------------------------------------------

struct Draw {
  // The fixed seed makes a failure repeatable with the same standard library. Each Draw starts the
  // sequence afresh, so the two tests that use it begin with the same operands.
  std::mt19937_64 engine{20261215};
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
  // ±significand × 2^(exponent - 63), a denormal below the normal range.
  ExtendedFields Value(int exponent) {
    // Forcing the integer bit gives a normalized significand, so no unsupported encoding is drawn.
    std::uint64_t significand = engine() | kOne;
    int biased = exponent + kExtendedBias;
    if (biased < 1) {
      // Exponent field 0 has the scale of field 1, hence the shift by 1 - biased. For exponent
      // -16445, biased is -62 and the shift 63, which leaves 1, the smallest denormal. A shift of
      // 64 or more would be undefined in C++, so that case yields 1 directly, and the result is
      // never zero.
      significand = 1 - biased > 63 ? 1 : significand >> (1 - biased);
      biased = 0;
    }
    return WithSign((engine() & 1) != 0, biased, significand);
  }
  // Near the whole range, with the magnitudes the program meets most often.
  ExtendedFields AngleOperand() {
    // 16383 is the exponent of the largest finite values, so neither infinities nor NaNs are
    // drawn.
    return Value((engine() & 1) != 0 ? Between(-70, 70) : Between(-16445, 16383));
  }
  ExtendedFields TrigOperand() {
    // Stops at 62 because fsin and fcos leave operands of 2^63 or more as they are.
    return Value((engine() & 1) != 0 ? Between(-70, 62) : Between(-16445, 62));
  }
};

std::string Hex(ExtendedFields a) {
  char text[32];
  // The cast matches %llx on platforms where std::uint64_t is unsigned long.
  std::snprintf(text, sizeof text, "%04x:%016llx", a.signExponent,
                static_cast<unsigned long long>(a.significand));
  return text;
}

bool Same(const Result& a, const Result& b) {
  return support::SameBits(a.value, b.value) && a.flags == b.flags;
}

TEST(TranscendentalAgainstMpfr, EveryResultIsCorrectlyRounded) {
  Draw d;
  for (int i = 0; i < 20000; ++i) {
    const ExtendedFields y = d.AngleOperand(), x = d.AngleOperand(), a = d.TrigOperand();
    // ASSERT ends the test at the first mismatch, so a systematic error does not print thousands
    // of lines.
    ASSERT_TRUE(Same(ArcTangent2(y, x), reference::ArcTangent2(y, x)))
        << "atan2(" << Hex(y) << ", " << Hex(x) << ")";
    ASSERT_TRUE(Same(Sine(a), reference::Sine(a))) << "sin " << Hex(a);
    ASSERT_TRUE(Same(Cosine(a), reference::Cosine(a))) << "cos " << Hex(a);
  }
}

// The second pass's precision, and every other, is right wherever its bound
// settles the rounding; and the bound does settle nearly everywhere.
TEST(TranscendentalAgainstMpfr, EveryPrecisionIsRightWhereItSettles) {
  Draw d;
  for (int limbs = 2; limbs <= 7; ++limbs) {
    int settled = 0;
    for (int i = 0; i < 2000; ++i) {
      const ExtendedFields y = d.AngleOperand(), x = d.AngleOperand(), a = d.TrigOperand();
      const Attempt attempts[] = {ArcTangent2With(y, x, limbs), SineWith(a, limbs),
                                  CosineWith(a, limbs)};
      const Result expected[] = {reference::ArcTangent2(y, x), reference::Sine(a),
                                 reference::Cosine(a)};
      for (int k = 0; k < 3; ++k) {
        // An unsettled attempt claims no correct rounding, so its result is not compared.
        if (!attempts[k].settled) continue;
        ++settled;
        ASSERT_TRUE(Same(attempts[k].result, expected[k]))
            << limbs << " limbs, function " << k << ": " << Hex(y) << " " << Hex(x) << " "
            << Hex(a);
      }
    }
    // Each precision makes 2000 × 3 = 6000 attempts, and at most ten may stay unsettled. Without
    // this check, a bound that never settled would pass with nothing compared.
    EXPECT_GE(settled, 5990) << limbs << " limbs";
  }
}

// cos 2^-32 = 1 - 2^-65 + 2^-132.6...: an ulp's 2^-68.6 above one half
// under 1, beyond what two limbs can tell; five can, and it rounds to 1.
TEST(TranscendentalAgainstMpfr, FiveLimbsDecideWhereTwoCannot) {
  // Below 1 an ulp is 2^-64, so 2^-65 is half of one, and only the 2^-132.6 term lifts the cosine
  // off the midpoint between 1 - 2^-64 and 1. That term is smaller than 2^-128, the last place of
  // two 64-bit limbs.
  const ExtendedFields operand{kOne, kExtendedBias - 32};
  EXPECT_FALSE(CosineWith(operand, 2).settled);
  EXPECT_TRUE(CosineWith(operand, 5).settled);
  // Takes no limb count, so Cosine itself has to get past the precision that cannot decide.
  const Result r = Cosine(operand);
  EXPECT_EQ(r.value.significand, kOne);
  EXPECT_EQ(r.value.signExponent, kExtendedBias);
  // The result is exactly 1 but the cosine is not, so inexact must be raised, unlike for the
  // cosine of zero.
  EXPECT_EQ(r.flags, unsigned{kInexact});
  EXPECT_TRUE(Same(r, reference::Cosine(operand)));
}

}  // namespace
}  // namespace intersect::arithmetic::soft
