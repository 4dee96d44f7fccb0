#include "console/parse_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/x87.h"

namespace intersect {
namespace {

class ParseRealTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetFpu(); }
};

struct Accepted {
  const char* text;
  long double value;
};

// Every shape the syntax allows, the empty mantissa included.
const Accepted kAccepted[] = {
    {"12.5", 12.5L},
    {"-3.25E2", -325.0L},
    {"+1e+2", 100.0L},
    {"1e0005", 100000.0L},
    {"00012", 12.0L},
    {".5", 0.5L},
    {"5.", 5.0L},
    {"5.e3", 5000.0L},
    {".", 0.0L},
    {"e5", 0.0L},
    {"+.e-3", 0.0L},
    {"  7", 7.0L},
    {"1E-2", 0.01L},
    {"0.0045", 0.0045L},
    {"1e00000000000000000000002", 100.0L},
    // 19 digits are held exactly: 2^63 < 10^19 - 1 < 2^64.
    {"9999999999999999999", 9999999999999999999.0L},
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
    EXPECT_EQ(result.value, 0.0L) << text;
    EXPECT_TRUE(std::signbit(result.value)) << text;
  }
}

TEST_F(ParseRealTest, SaturatesAtPlusMinus5120HoweverLongTheExponent) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  const Accepted cases[] = {
      {"1e5120", kInfinity},
      {"0e5120", kInfinity},
      {"-1e5120", -kInfinity},
      {"1e-5120", 0.0L},
      {"1e99999999999999999999", kInfinity},
      {"5e-99999999999999999999", 0.0L},
      {"1e2147483648", kInfinity},
      {"1e-2147483649", 0.0L},
  };
  for (const Accepted& c : cases) {
    const ParseResult result = ParseReal(c.text);
    EXPECT_EQ(result.errorPosition, 0) << c.text;
    EXPECT_EQ(result.value, c.value) << c.text;
  }
}

struct Rejected {
  const char* text;
  int position;  // 1-based; the terminator counts as the character after the last
};

const Rejected kRejected[] = {
    {"", 1},
    {"-", 2},
    {"+", 2},
    {"   ", 4},
    {"12,5", 3},
    {"12.5abc", 5},
    {"1.2.3", 4},
    {"1e", 3},
    {"1e+", 4},
    {"1e.5", 3},
    {"1e5.2", 4},
    {"1ee5", 3},
    {"5-", 2},
    {"--5", 2},
    {"+-5", 2},
    {"0x1A", 2},
    {"$1A", 1},
    {"1d5", 2},
    {"inf", 1},
    {"nan", 1},
    {"1\xA0", 2},
    {"\xE9"
     "5",
     1},
    {"1 2", 2},
};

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
  platform::StoreDouble(stored, ParseReal("58927.283367").value);
  EXPECT_EQ(stored, 0x1.cc5e91157abb8p+15);
}

}  // namespace
}  // namespace intersect
