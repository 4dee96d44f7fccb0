#include "console/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arithmetic/extended.h"
#include "arithmetic/wide_integer.h"
#include "tests/support/extended_values.h"
#include "tests/support/traps.h"

namespace intersect {
namespace {

class PowerOfTenTest : public ::testing::Test {
 protected:
  void SetUp() override { arithmetic::ResetFpu(); }
};

// 10^27 = 2^27 · 5^27 and 5^27 < 2^63: every entry up to it is the integer
// itself, which a 128-bit integer holds exactly.
using arithmetic::Wide;

// An integer of at most 64 significant bits, exactly.
Extended Exactly(Wide v) {
  // v must not be zero, since the search needs a set bit. For 10 it stops at bit 3, giving 10 <<
  // 60 with exponent -60. For 10^27 it stops at 89 and shifts out 26 bits, all zero.
  int top = 127;
  while ((v >> top) == 0) --top;
  const auto significand =
      static_cast<std::uint64_t>(top >= 63 ? v >> (top - 63) : v << (63 - top));
  return arithmetic::Scaled(significand, top - 63);
}

TEST_F(PowerOfTenTest, SmallEntriesUpTo27AreExact) {
  Wide power = 1;
  for (int n = 0; n <= 27; ++n, power = power * 10) {
    EXPECT_EQ(SmallPowerOfTen(n), Exactly(power)) << "10^" << n;
  }
}

TEST_F(PowerOfTenTest, ScalingSaturatesBeyond5120WhateverTheValue) {
  constexpr Extended kInfinity = arithmetic::kInfinity;
  EXPECT_EQ(ScaleByPowerOfTen(3.0, 5120), kInfinity);
  EXPECT_EQ(ScaleByPowerOfTen(0.0, 5120), kInfinity);
  EXPECT_EQ(ScaleByPowerOfTen(-3.0, 2'000'000'000), kInfinity);
  const Extended zero = ScaleByPowerOfTen(-5.0, -5120);
  EXPECT_EQ(zero, 0.0);
  EXPECT_FALSE(support::SignBit(zero));
}

TEST_F(PowerOfTenTest, ScalingByZeroKeepsTheValue) { EXPECT_EQ(ScaleByPowerOfTen(-2.5, 0), -2.5); }

// The boundaries between the tables: each n is split as a + 32 b + 512 c.
TEST_F(PowerOfTenTest, ExactProductsAcrossTableBoundaries) {
  EXPECT_EQ(ScaleByPowerOfTen(1.0, 1), 10.0);
  // 7 · 10^27 needs 66 significant bits, so the last two are rounded off, here upwards.
  EXPECT_EQ(ScaleByPowerOfTen(7.0, 27), arithmetic::Scaled(0xB4F21D42F59C0D53, 29));
  EXPECT_EQ(ScaleByPowerOfTen(250.0, -2), 2.5);
  // 10^32 does not fit 64 bits, but dividing by the same rounded power still gives exactly 1.
  EXPECT_EQ(ScaleByPowerOfTen(ScaleByPowerOfTen(1.0, 32), -32), 1.0);
  EXPECT_EQ(ScaleByPowerOfTen(ScaleByPowerOfTen(1.0, 512), -512), 1.0);
}

TEST_F(PowerOfTenTest, TinyResultsBecomeDenormalOrZeroWithoutTrap) {
  const Extended denormal = ScaleByPowerOfTen(1.0, -4940);
  EXPECT_GT(denormal, 0.0);
  EXPECT_LT(denormal, arithmetic::Scaled(0x8000000000000000, -16445) /* the smallest normal */);
  // -5119 is still inside the saturation limit, so this zero comes from underflow in the
  // arithmetic itself.
  EXPECT_EQ(ScaleByPowerOfTen(1.0, -5119), 0.0);
}

Extended scaled;
void ScaleBeyondTheExtendedRange() {
  // 10^4933 is just above the largest extended value but well below the 5120 limit, so it
  // overflows instead of saturating.
  scaled = ScaleByPowerOfTen(1.0, 4933);
  arithmetic::WaitFpu();
}

// The suite's name says that the case takes a trap (tests/labels.cmake).
using PowerOfTenTrapTest = PowerOfTenTest;

TEST_F(PowerOfTenTrapTest, ResultBeyondTheExtendedRangeTraps) {
  EXPECT_EQ(support::TrapIn(ScaleBeyondTheExtendedRange), platform::TrapKind::kOverflow);
}

}  // namespace
}  // namespace intersect
