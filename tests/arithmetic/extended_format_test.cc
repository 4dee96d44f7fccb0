// The format's own helpers, each by the examples its header gives and by
// the encodings at the ends of its range: a double's fields both ways, the
// ten bytes of an extended value in memory, and the widening of a double.
#include "arithmetic/extended_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace intersect::arithmetic {
namespace {

struct DoubleCase {
  const char* name;
  std::uint64_t bits;
  DoubleFields fields;
};

constexpr DoubleCase kDoubleCases[] = {
    {"MinusTwoAndAHalf", 0xC004000000000000, {true, 0x400, 0x4000000000000}},
    {"PlusZero", 0x0000000000000000, {false, 0, 0}},
    {"MinusZero", 0x8000000000000000, {true, 0, 0}},
    {"SmallestDenormal", 0x0000000000000001, {false, 0, 1}},
    {"Largest", 0x7FEFFFFFFFFFFFFF, {false, 0x7FE, 0xFFFFFFFFFFFFF}},
    {"MinusInfinity", 0xFFF0000000000000, {true, 0x7FF, 0}},
    {"QuietNaN", 0x7FF8000000000001, {false, 0x7FF, 0x8000000000001}},
    {"SignallingNaN", 0x7FF0000000000001, {false, 0x7FF, 1}},
};

TEST(ExtendedFormatTest, DoubleFieldsBothWays) {
  for (const DoubleCase& c : kDoubleCases) {
    SCOPED_TRACE(c.name);
    const DoubleFields decoded = DecodeDouble(std::bit_cast<double>(c.bits));
    EXPECT_EQ(decoded.negative, c.fields.negative);
    EXPECT_EQ(decoded.exponentField, c.fields.exponentField);
    EXPECT_EQ(decoded.fraction, c.fields.fraction);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(EncodeDouble(c.fields)), c.bits);
  }
}

TEST(ExtendedFormatTest, FormatsAreTheDoublesAndTheExtendeds) {
  using Limits = std::numeric_limits<double>;
  EXPECT_EQ(kDoubleFormat.precision, Limits::digits);
  EXPECT_EQ(kDoubleFormat.minExponent, Limits::min_exponent - 1);
  EXPECT_EQ(kDoubleFormat.maxExponent, Limits::max_exponent - 1);
  EXPECT_EQ(kExtendedFormat.precision, 64);
  EXPECT_EQ(kExtendedFormat.minExponent, -16382);
  EXPECT_EQ(kExtendedFormat.maxExponent, 16383);
}

// 1.5 as the x87 keeps it in memory: 00 00 00 00 00 00 00 C0 FF 3F.
TEST(ExtendedFormatTest, TenBytesInMemory) {
  const unsigned char bytes[kExtendedBytes] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F};
  if constexpr (std::endian::native == std::endian::little) {
    const ExtendedFields x = LoadFields(bytes);
    EXPECT_EQ(x.significand, 0xC000000000000000);
    EXPECT_EQ(x.signExponent, 0x3FFF);
  }
  const ExtendedFields pi = WithSign(true, kExtendedBias + 1, 0xC90FDAA22168C235);
  unsigned char stored[kExtendedBytes + 1] = {};
  StoreFields(pi, stored);
  const ExtendedFields back = LoadFields(stored);
  EXPECT_EQ(back.significand, pi.significand);
  EXPECT_EQ(back.signExponent, pi.signExponent);
  EXPECT_EQ(stored[kExtendedBytes], 0) << "wrote past the ten bytes";
}

TEST(ExtendedFormatTest, WideningADoubleIsExact) {
  const ExtendedFields minusTwoAndAHalf = WidenDouble(-2.5);
  EXPECT_EQ(minusTwoAndAHalf.significand, 0xA000000000000000);
  EXPECT_EQ(minusTwoAndAHalf.signExponent, 0xC000);
  // The smallest denormal double, 2^-1074, is a normal extended number.
  const ExtendedFields smallest = WidenDouble(std::bit_cast<double>(std::uint64_t{1}));
  EXPECT_EQ(smallest.significand, kIntegerBit);
  EXPECT_EQ(smallest.signExponent, kExtendedBias - 1074);
  // A signalling NaN keeps its payload and stays signalling.
  const ExtendedFields nan = WidenDouble(std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}));
  EXPECT_EQ(nan.significand, kIntegerBit | 1 << 11);
  EXPECT_EQ(Classify(nan), ExtendedClass::kSignallingNaN);
}

}  // namespace
}  // namespace intersect::arithmetic
