#include "arithmetic/integer_scaling.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace intersect::arithmetic {
namespace {

#ifdef __SIZEOF_INT128__
__extension__ using Native = unsigned __int128;

// The oracle: the compiler's own 128-bit division and multiplication, and
// the rounding written out the long way, bit by bit of the remainder.
BinaryValue ReferenceDivide(BinaryValue x, int n) {
  const std::uint64_t d = IntegerPowerOfTen(n);
  // The shift that gives the quotient 64 bits: the divisor's bit length, or
  // one less when the quotient would have 65.
  int shift = 64 - std::countl_zero(d);
  if (((Native{x.significand} << shift) / d) >> 64 != 0) --shift;
  const Native dividend = Native{x.significand} << shift;
  std::uint64_t q = static_cast<std::uint64_t>(dividend / d);
  const Native twiceRemainder = (dividend % d) * 2;
  int exponent = x.exponent - shift;
  if (twiceRemainder > d || (twiceRemainder == d && (q & 1) != 0)) {
    if (++q == 0) {
      q = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {q, exponent};
}

BinaryValue ReferenceMultiply(BinaryValue x, int n) {
  Native product = Native{x.significand} * IntegerPowerOfTen(n);
  int exponent = x.exponent;
  bool sticky = false;
  bool half = false;
  while ((product >> 64) != 0) {
    sticky = sticky || half;
    half = (product & 1) != 0;
    product >>= 1;
    ++exponent;
  }
  std::uint64_t q = static_cast<std::uint64_t>(product);
  if (half && (sticky || (q & 1) != 0)) {
    if (++q == 0) {
      q = std::uint64_t{1} << 63;
      ++exponent;
    }
  }
  return {q, exponent};
}

void ExpectSame(BinaryValue expected, BinaryValue actual, const char* what, std::uint64_t m,
                int n) {
  ASSERT_TRUE(expected.significand == actual.significand && expected.exponent == actual.exponent)
      << what << " of " << std::hex << m << " by 10^" << std::dec << n << ": expected " << std::hex
      << expected.significand << std::dec << " × 2^" << expected.exponent << ", got " << std::hex
      << actual.significand << std::dec << " × 2^" << actual.exponent;
}

// Significands where the quotient's length, the rounding or a carry turn:
// the ends of the range, the normalized powers and their neighbours, and
// runs of ones.
std::vector<std::uint64_t> EdgeSignificands() {
  std::vector<std::uint64_t> edges = {std::uint64_t{1} << 63, ~std::uint64_t{0}, 0xCCCCCCCCCCCCCCCD,
                                      0x8000000000000001};
  for (int n = 1; n <= kLargestIntegerPower; ++n) {
    const std::uint64_t power = IntegerPowerOfTen(n);
    const std::uint64_t normalized = power << std::countl_zero(power);
    for (std::uint64_t delta : {0, 1, 2}) {
      edges.push_back(normalized - delta);
      if (normalized + delta >= normalized) edges.push_back(normalized + delta);
    }
  }
  for (int cut = 1; cut < 64; ++cut) edges.push_back(~std::uint64_t{0} << cut);
  return edges;
}

TEST(IntegerScalingTest, DivisionAndMultiplicationRoundAsTheLongWay) {
  std::mt19937_64 random(20261215);
  std::vector<std::uint64_t> significands = EdgeSignificands();
  for (int i = 0; i < 50'000; ++i) significands.push_back(random() | std::uint64_t{1} << 63);
  // Integers as number text gives them: short ones, normalized.
  for (int i = 0; i < 50'000; ++i) {
    significands.push_back(FromInteger((random() >> (random() % 64)) | 1).significand);
  }
  for (std::uint64_t m : significands) {
    for (int n = 1; n <= kLargestIntegerPower; ++n) {
      const BinaryValue x{m, -63};
      ExpectSame(ReferenceDivide(x, n), DivideByPowerOfTen(x, n), "quotient", m, n);
      ExpectSame(ReferenceMultiply(x, n), MultiplyByPowerOfTen(x, n), "product", m, n);
    }
  }
}

TEST(IntegerScalingTest, ZeroAndTheZerothPowerLeaveTheValue) {
  for (int n = 0; n <= kLargestIntegerPower; ++n) {
    EXPECT_EQ(DivideByPowerOfTen({0, 0}, n).significand, 0U);
    EXPECT_EQ(MultiplyByPowerOfTen({0, 0}, n).significand, 0U);
  }
  const BinaryValue x{0xABCDEF0123456789, -70};
  EXPECT_EQ(DivideByPowerOfTen(x, 0).significand, x.significand);
  EXPECT_EQ(MultiplyByPowerOfTen(x, 0).exponent, x.exponent);
}

// The two-word division by the reciprocal, on all of its inputs' range:
// random high words below the divisor and any low word. Its second
// correction is rare, so it takes many draws to meet.
TEST(IntegerScalingTest, IntegerQuotientIsTheDivisionInstructions) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 2'000'000; ++i) {
    const std::uint64_t value = random() >> (random() % 64);
    const int n = 1 + static_cast<int>(random() % kLargestIntegerPower);
    ASSERT_EQ(IntegerQuotient(value, n), value / IntegerPowerOfTen(n)) << value << " / 10^" << n;
  }
  // Exact multiples, where the reciprocal's first quotient is most often one
  // short and the remainder equals the divisor.
  for (int i = 0; i < 1'000'000; ++i) {
    const int n = 1 + static_cast<int>(random() % kLargestIntegerPower);
    const std::uint64_t power = IntegerPowerOfTen(n);
    const std::uint64_t value = (random() % (~std::uint64_t{0} / power)) * power;
    ASSERT_EQ(IntegerQuotient(value, n), value / power) << value << " / 10^" << n;
  }
  for (int n = 1; n <= kLargestIntegerPower; ++n) {
    const std::uint64_t power = IntegerPowerOfTen(n);
    for (std::uint64_t value : {power - 1, power, power + 1, ~std::uint64_t{0}, std::uint64_t{0}}) {
      ASSERT_EQ(IntegerQuotient(value, n), value / power) << value << " / 10^" << n;
    }
  }
}

// The two-word division itself, on the whole of its domain: any dividend
// whose quotient fits 64 bits, exact multiples of the divisor included,
// where the first quotient is most often one short and the remainder equals
// the divisor.
TEST(IntegerScalingTest, TwoWordDivisionIsExact) {
  std::mt19937_64 random(3);
  for (int i = 0; i < 2'000'000; ++i) {
    const integer_scaling::Divisor& d =
        integer_scaling::kDivisors[1 + random() % kLargestIntegerPower];
    const Native dividend =
        Native{random()} * d.normalized + (random() % 4 == 0 ? 0 : random() % d.normalized);
    const auto result = integer_scaling::DivideTwoWords(static_cast<std::uint64_t>(dividend >> 64),
                                                        static_cast<std::uint64_t>(dividend), d);
    ASSERT_EQ(result.quotient, static_cast<std::uint64_t>(dividend / d.normalized));
    ASSERT_EQ(result.remainder, static_cast<std::uint64_t>(dividend % d.normalized));
  }
}

#endif

TEST(IntegerScalingTest, RoundToIntegerTiesToEven) {
  struct Row {
    BinaryValue x;
    std::uint64_t whole;
  };
  const Row rows[] = {
      {{0xA000000000000000, -62}, 2},                      // 2.5
      {{0xE000000000000000, -62}, 4},                      // 3.5
      {{0x8000000000000000, -64}, 0},                      // 0.5
      {{0xC000000000000000, -64}, 1},                      // 0.75
      {{0x8000000000000001, -64}, 1},                      // just above 0.5
      {{0xFFFFFFFFFFFFFFFF, -65}, 0},                      // just below 0.5
      {{0x8000000000000000, -1000}, 0},                    // tiny
      {{0, 0}, 0},                                         // zero
      {{0xFFFFFFFFFFFFFFFF, -1}, std::uint64_t{1} << 63},  // 2^63 - 1/2: to even
  };
  for (const Row& row : rows) EXPECT_EQ(RoundToInteger(row.x), row.whole) << row.x.significand;
}

// The header's examples, a whole number (never near a tie), and the border
// of the margin: x = 0.5 + 2^-53 lies 1.1 × 10^-16 from its tie.
TEST(IntegerScalingTest, RoundHalfUpAndItsDistanceFromATie) {
  struct Row {
    std::uint64_t m;
    int n;
    int shift;
    int margin;
    std::uint64_t whole;
    bool farFromTie;
  };
  constexpr std::uint64_t kJustAboveHalf = (std::uint64_t{1} << 52) + 1;  // / 2^53
  const Row rows[] = {
      {3, 0, 2, 1, 1, true},                  // 0.75
      {5, 2, 3, 3, 63, false},                // 62.5, a tie
      {5, 0, 1, 17, 3, false},                // 2.5, a tie
      {7, 3, 0, 17, 7000, true},              // whole
      {kJustAboveHalf, 0, 53, 15, 1, false},  // 0.5 + 2^-53
      {kJustAboveHalf, 0, 53, 16, 1, true},
      {kJustAboveHalf - 2, 0, 53, 16, 0, true},                         // 0.5 - 2^-53
      {(std::uint64_t{1} << 53) - 1, 16, 64, 17, 4882812500000, true},  // just below whole
  };
  for (const Row& row : rows) {
    const HalfUpRounding r = RoundHalfUp(row.m, row.n, row.shift, row.margin);
    EXPECT_EQ(r.whole, row.whole) << row.m << " × 10^" << row.n << " / 2^" << row.shift;
    EXPECT_EQ(r.farFromTie, row.farFromTie)
        << row.m << " × 10^" << row.n << " / 2^" << row.shift << ", margin " << row.margin;
  }
}

TEST(IntegerScalingTest, MagnitudeOfADoubleIsExact) {
  EXPECT_EQ(MagnitudeOf(DecodeDouble(-2.5)).significand, 0xA000000000000000U);
  EXPECT_EQ(MagnitudeOf(DecodeDouble(-2.5)).exponent, -62);
  EXPECT_EQ(MagnitudeOf(DecodeDouble(0.0)).significand, 0U);
  const BinaryValue smallest = MagnitudeOf(DecodeDouble(4.9406564584124654e-324));  // 2^-1074
  EXPECT_EQ(smallest.significand, std::uint64_t{1} << 63);
  EXPECT_EQ(BinaryExponent(smallest), -1074);
}

}  // namespace
}  // namespace intersect::arithmetic
