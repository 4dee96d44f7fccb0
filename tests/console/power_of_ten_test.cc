#include "console/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/x87.h"
#include "tests/support/traps.h"

namespace intersect {
namespace {

class PowerOfTenTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetFpu(); }
};

// 10^27 = 2^27 · 5^27 and 5^27 < 2^63: every entry up to it is the integer
// itself, which a 128-bit integer holds exactly.
TEST_F(PowerOfTenTest, SmallEntriesUpTo27AreExact) {
  __extension__ using Wide = unsigned __int128;
  Wide power = 1;
  for (int n = 0; n <= 27; ++n, power *= 10) {
    EXPECT_EQ(SmallPowerOfTen(n), static_cast<long double>(power)) << "10^" << n;
  }
}

TEST_F(PowerOfTenTest, ScalingSaturatesBeyond5120WhateverTheValue) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(ScaleByPowerOfTen(3.0L, 5120), kInfinity);
  EXPECT_EQ(ScaleByPowerOfTen(0.0L, 5120), kInfinity);
  EXPECT_EQ(ScaleByPowerOfTen(-3.0L, 2'000'000'000), kInfinity);
  const long double zero = ScaleByPowerOfTen(-5.0L, -5120);
  EXPECT_EQ(zero, 0.0L);
  EXPECT_FALSE(std::signbit(zero));
}

TEST_F(PowerOfTenTest, ScalingByZeroKeepsTheValue) {
  EXPECT_EQ(ScaleByPowerOfTen(-2.5L, 0), -2.5L);
}

// The boundaries between the tables: each n is split as a + 32 b + 512 c.
TEST_F(PowerOfTenTest, ExactProductsAcrossTableBoundaries) {
  EXPECT_EQ(ScaleByPowerOfTen(1.0L, 1), 10.0L);
  EXPECT_EQ(ScaleByPowerOfTen(7.0L, 27), 7e27L);
  EXPECT_EQ(ScaleByPowerOfTen(250.0L, -2), 2.5L);
  EXPECT_EQ(ScaleByPowerOfTen(ScaleByPowerOfTen(1.0L, 32), -32), 1.0L);
  EXPECT_EQ(ScaleByPowerOfTen(ScaleByPowerOfTen(1.0L, 512), -512), 1.0L);
}

TEST_F(PowerOfTenTest, TinyResultsBecomeDenormalOrZeroWithoutTrap) {
  const long double denormal = ScaleByPowerOfTen(1.0L, -4940);
  EXPECT_GT(denormal, 0.0L);
  EXPECT_LT(denormal, std::numeric_limits<long double>::min());
  EXPECT_EQ(ScaleByPowerOfTen(1.0L, -5119), 0.0L);
}

long double scaled;
void ScaleBeyondTheExtendedRange() {
  scaled = ScaleByPowerOfTen(1.0L, 4933);
  platform::WaitFpu();
}

TEST_F(PowerOfTenTest, ResultBeyondTheExtendedRangeTraps) {
  EXPECT_EQ(support::TrapIn(ScaleBeyondTheExtendedRange), platform::TrapKind::kOverflow);
}

}  // namespace
}  // namespace intersect
