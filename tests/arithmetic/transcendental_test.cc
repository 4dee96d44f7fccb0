// The software fpatan, fsin and fcos on hand-picked operands, bit for bit:
// the x87's answers for the special operands (found on the processor), and
// correctly rounded values elsewhere, including operands where the x87 is
// off in the last bits and the software is not. Runs on any processor.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/soft_float.h"
#include "platform/soft_transcendental.h"

namespace intersect::platform::soft {
namespace {

enum class Function { kArcTangent2, kSine, kCosine };

struct Case {
  const char* name;
  Function function;
  Bits operand;  // y of fpatan, or the operand of fsin and fcos
  Bits x;        // x of fpatan
  Bits expected;
  unsigned flags;
};

constexpr std::uint64_t kOne = 0x8000000000000000;
constexpr Bits kPlusZero{0, 0x0000};
constexpr Bits kMinusZero{0, 0x8000};
constexpr Bits kPlusOne{kOne, 0x3FFF};
constexpr Bits kPlusInfinity{kOne, 0x7FFF};
constexpr Bits kMinusInfinity{kOne, 0xFFFF};
constexpr Bits kIndefinite{0xC000000000000000, 0xFFFF};
constexpr Bits kSmallestDenormal{1, 0x0000};
constexpr Bits kQuietNaN{0xC000000000000001, 0x7FFF};
constexpr Bits kMinusQuietNaN{0xC000000000000001, 0xFFFF};
constexpr Bits kSignallingNaN{0x8000000000000001, 0x7FFF};
constexpr Bits kMinusSignallingNaN{0x8000000000000002, 0xFFFF};
constexpr Bits kUnnormal{0x4000000000000000, 0x3FFF};
constexpr Bits kPi{0xC90FDAA22168C235, 0x4000};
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
    {"AtanSignallingNaNIsQuietedAndInvalid",
     kAtan,
     kSignallingNaN,
     kPlusOne,
     {0xC000000000000001, 0x7FFF},
     kInvalid},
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

Result Evaluate(const Case& c) {
  switch (c.function) {
    case Function::kArcTangent2: return ArcTangent2(c.operand, c.x);
    case Function::kSine: return Sine(c.operand);
    case Function::kCosine: return Cosine(c.operand);
  }
  return {};
}

class TranscendentalTest : public testing::TestWithParam<Case> {};

TEST_P(TranscendentalTest, GivesTheBitsAndFlags) {
  const Case& c = GetParam();
  const Result r = Evaluate(c);
  EXPECT_EQ(r.value.signExponent, c.expected.signExponent) << c.name;
  EXPECT_EQ(r.value.significand, c.expected.significand) << c.name;
  EXPECT_EQ(r.flags, c.flags) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, TranscendentalTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The arena is fixed: a long run leaves what it uses bounded, and the
// blocks MPFR keeps between calls (its cache of pi, its pool of integers)
// well inside it.
TEST(TranscendentalArena, StaysWithinItsSize) {
  PrepareSoftFloat();
  for (std::uint64_t i = 0; i < 2000; ++i)
    Sine({0x8000000000000000 | (i * 0x9E3779B97F4A7C15), 0x403D});
  const ArenaUse use = TranscendentalArenaUse();
  EXPECT_LE(use.highWater, use.capacity / 2);
  EXPECT_LE(use.inUse, use.highWater);
}

}  // namespace
}  // namespace intersect::platform::soft
