#include "console/parse_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arithmetic/extended.h"
#include "tests/console/number_syntax.h"
#include "tests/support/extended_values.h"

namespace intersect {
namespace {

using syntax::Accepted;
using syntax::kAccepted;
using syntax::kRejected;
using syntax::Rejected;

class ParseRealTest : public ::testing::Test {
 protected:
  void SetUp() override { arithmetic::ResetFpu(); }
};

TEST_F(ParseRealTest, AcceptsEveryShapeOfTheSyntax) {
  for (const Accepted& c : kAccepted) {
    const ParseResult result = ParseReal(c.text);
    EXPECT_EQ(result.errorPosition, 0) << c.text;
    EXPECT_EQ(result.value, c.value) << c.text;
  }
}

TEST_F(ParseRealTest, NegativeZeroKeepsItsSign) {
  for (const char* text : {"-.", "-0", "-0e99", "-1e-5120"}) {
    const ParseResult result = ParseReal(text);
    EXPECT_EQ(result.errorPosition, 0) << text;
    EXPECT_EQ(result.value, 0.0) << text;
    EXPECT_TRUE(support::SignBit(result.value)) << text;
  }
}

TEST_F(ParseRealTest, SaturatesAtPlusMinus5120HoweverLongTheExponent) {
  constexpr Extended kInfinity = arithmetic::kInfinity;
  // The last two exponents lie just outside the 32-bit range. Wrapped around, 2147483648 would
  // become -2147483648 and give zero instead of infinity; -2147483649 would fail the opposite way.
  const Accepted cases[] = {
      {"1e5120", kInfinity},
      {"0e5120", kInfinity},
      {"-1e5120", -kInfinity},
      {"1e-5120", 0.0},
      {"1e99999999999999999999", kInfinity},
      {"5e-99999999999999999999", 0.0},
      {"1e2147483648", kInfinity},
      {"1e-2147483649", 0.0},
  };
  for (const Accepted& c : cases) {
    const ParseResult result = ParseReal(c.text);
    EXPECT_EQ(result.errorPosition, 0) << c.text;
    EXPECT_EQ(result.value, c.value) << c.text;
  }
}

TEST_F(ParseRealTest, RejectsWithThePositionOfTheFirstMisfit) {
  for (const Rejected& c : kRejected) {
    EXPECT_EQ(ParseReal(c.text).errorPosition, c.position) << '"' << c.text << '"';
  }
}

// The digits are exact, and 10^-6 is divided out once: the extended
// quotient lies exactly halfway between two doubles, and the store rounds
// it to even, one unit below the double nearest to the decimal value.
TEST_F(ParseRealTest, StoreRoundsTheExtendedValueAgain) {
  double stored;
  arithmetic::StoreDouble(stored, ParseReal("58927.283367").value);
  // Written in hex, the expected double is fixed to its last bit, so a result one unit away fails.
  EXPECT_EQ(stored, 0x1.cc5e91157abb8p+15);
}

}  // namespace
}  // namespace intersect
