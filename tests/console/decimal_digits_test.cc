#include "console/decimal_digits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace intersect {
namespace {

// The digit rounding against the way it reads in words: 18 digits, then
// rounded half up at digit `count` on the first dropped digit alone, a
// carry out of all nines making the leading 1.
DecimalDigits ReferenceDigits(std::uint64_t integer, int count) {
  DecimalDigits digits{integer >= 1'000'000'000'000'000'000, {}};
  std::uint64_t t = digits.carry ? integer - 1'000'000'000'000'000'000 : integer;
  for (int i = kGeneratedDigits - 1; i >= 0; --i, t /= 10) {
    digits.digit[i] = static_cast<char>('0' + t % 10);
  }
  if (count >= kGeneratedDigits) return digits;
  const bool up = digits.digit[count] >= '5';
  for (int i = count; i < kGeneratedDigits; ++i) digits.digit[i] = '0';
  for (int i = count - 1; up && i >= 0; --i) {
    if (digits.digit[i] != '9') {
      ++digits.digit[i];
      return digits;
    }
    digits.digit[i] = '0';
  }
  if (up) digits.carry = true;
  return digits;
}

// floor(e × log10(2)) in long double: for |e| <= 16500, e × log10(2) lies
// at least 2 × 10^-5 away from every whole number (the nearest is 13301 ×
// log10(2) = 4003.99997...), and the product is good to 10^-14.
int ReferenceLog10Pow2(int e) {
  return static_cast<int>(std::floor(e * 0.301029995663981195213738894724493L));
}

struct Log10Case {
  int e;
  int neverBeyond;
  int neverBelow;
};

// The examples of the header, and the first exponents where the two
// slopes part from log10(2).
constexpr Log10Case kLog10Cases[] = {
    {0, 0, 0}, {3, 0, 0}, {4, 1, 1}, {10, 3, 3}, {289, 86, 87}, {681, 204, 205},
};

TEST(DecimalDigitsTest, Log10Pow2Examples) {
  for (const Log10Case& c : kLog10Cases) {
    EXPECT_EQ(Log10Pow2NeverBeyond(c.e), c.neverBeyond) << c.e;
    EXPECT_EQ(Log10Pow2NeverBelow(c.e), c.neverBelow) << c.e;
  }
  EXPECT_EQ(Log10Pow2NeverBeyond(-1), -1);
  EXPECT_EQ(Log10Pow2NeverBeyond(-4), -2);
}

TEST(DecimalDigitsTest, Log10Pow2OverTheWholeRange) {
  for (int e = -16500; e <= 16500; ++e) {
    const int exact = ReferenceLog10Pow2(e);
    const int nearerZero = e >= 0 ? exact - 1 : exact + 1;
    const int beyond = Log10Pow2NeverBeyond(e);
    ASSERT_TRUE(beyond == exact || beyond == nearerZero) << e;
    if (e >= 0) {
      const int below = Log10Pow2NeverBelow(e);
      ASSERT_TRUE(below == exact || below == exact + 1) << e;
    }
  }
}

struct PutDigitsCase {
  std::uint64_t value;
  int count;
  const char* digits;
};

// The examples of the header, a count beyond the digits by one and by
// more, and the largest value.
constexpr PutDigitsCase kPutDigitsCases[] = {
    {1234, 1, "1234"},   {7, 4, "0007"},
    {0, 1, "0"},         {42, 3, "042"},
    {100, 1, "100"},     {5, 2, "05"},
    {123, 7, "0000123"}, {18'446'744'073'709'551'615U, 1, "18446744073709551615"},
};

TEST(DecimalDigitsTest, PutDigitsWritesEveryDigitAndZerosUpToTheCount) {
  for (const PutDigitsCase& c : kPutDigitsCases) {
    char buffer[24] = {};
    char* const end = buffer + 22;
    const char* const start = PutDigits(end, c.value, c.count);
    EXPECT_EQ(std::string(start, static_cast<const char*>(end)), c.digits)
        << c.value << ", " << c.count;
    EXPECT_EQ(*end, '\0') << "wrote past the end: " << c.value << ", " << c.count;
    EXPECT_EQ(start[-1], '\0') << "wrote before the digits: " << c.value << ", " << c.count;
  }
}

TEST(DecimalDigitsTest, RoundingMatchesTheDigitStringRounding) {
  std::mt19937_64 random(11);
  std::vector<std::uint64_t> integers = {0,
                                         1,
                                         999'999'999'999'999'999,
                                         1'000'000'000'000'000'000,
                                         1'599'999'999'999'999'999,
                                         999'950'000'000'000'000,
                                         500'000'000'000'000'000};
  for (int i = 0; i < 300'000; ++i) integers.push_back(random() % 1'600'000'000'000'000'000);
  // Runs of nines after a few digits: where the rounding carries far.
  for (int i = 0; i < 100'000; ++i) {
    const int nines = 1 + static_cast<int>(random() % 18);
    std::uint64_t t = random() % 16;
    for (int k = 0; k < nines; ++k) t = t * 10 + 9;
    for (int k = nines; k < 18; ++k) t = t * 10 + random() % 10;
    integers.push_back(t % 1'600'000'000'000'000'000);
  }
  for (std::uint64_t t : integers) {
    for (int count = 1; count <= 20; ++count) {
      const DecimalDigits expected = ReferenceDigits(t, count);
      const DecimalDigits actual = GenerateDigits(t, count);
      ASSERT_EQ(expected.carry, actual.carry) << t << " at " << count;
      ASSERT_EQ(std::string(expected.digit, kGeneratedDigits),
                std::string(actual.digit, kGeneratedDigits))
          << t << " at " << count;
    }
  }
}

}  // namespace
}  // namespace intersect
