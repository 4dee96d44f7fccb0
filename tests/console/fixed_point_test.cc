#include "console/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "arithmetic/extended.h"
#include "tests/support/extended_values.h"
#include "tests/support/fake_devices.h"

namespace intersect {
namespace {

using fakes::RecordingOutput;

class FixedPointTest : public ::testing::Test {
 protected:
  void SetUp() override { arithmetic::ResetFpu(); }
  // The whole field as WriteFixed appends it.
  static std::string Field(double value, int width, int decimals) {
    RecordingOutput device = RecordingOutput::On(platform::DeviceKind::kOther);
    OutputStream out = device.Stream();
    WriteFixed(out, value, width, decimals);
    out.Drain();
    return device.All();
  }
};

struct Row {
  double value;
  int width;
  int decimals;
  const char* field;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kBelow2To120 = 0x1.fffffffffffffp+119;

const Row kRounding[] = {
    {1234.5678, 7, 3, "1234.568"},  // the field widens, nothing is cut
    {0.5, 7, 3, "  0.500"},
    {0, 7, 3, "  0.000"},
    {-0.0004, 7, 3, " -0.000"},  // the sign of a value that rounds to zero stays
    {-0.0, 7, 3, " -0.000"},
    {9.9996, 7, 3, " 10.000"},  // the carry adds an integer digit
    {-999.9995, 7, 3, "-1000.000"},
    {0.0625, 7, 3, "  0.063"},  // an exact tie goes away from zero
    {0.0045, 7, 3, "  0.005"},  // just below the tie; the first rounding makes it one
    {9.9995, 7, 3, "  9.999"},  // below the tie by more than the first rounding reaches
    {1.0005, 7, 3, "  1.000"},
    {2000.0145, 7, 3, "2000.015"},  // below the tie by less than half a unit of digit 18
    {2.5, 7, 0, "      3"},
    {-2.5, 7, 0, "     -3"},
    {-0.4, 7, 0, "     -0"},
};

const Row kMagnitudes[] = {
    {1e35, 7, 3, "99999999999999996900000000000000000.000"},
    {1e36, 7, 3, "1000000000000000042000000000000000000.000"},  // overflow digit at E = 35
    {kBelow2To120, 7, 3, "1329227995784915725000000000000000000.000"},
    {0x1p120, 7, 3, " 1.3E+0036"},
    {1e40, 7, 3, " 1.0E+0040"},
    {-1e40, 7, 3, "-1.0E+0040"},
    {std::numeric_limits<double>::max(), 7, 3, " 1.8E+0308"},
    {std::numeric_limits<double>::quiet_NaN(), 7, 3, "    Nan"},
    {-std::numeric_limits<double>::quiet_NaN(), 7, 3, "    Nan"},
    {kInfinity, 7, 3, "   +Inf"},
    {-kInfinity, 7, 3, "   -Inf"},
    {std::numeric_limits<double>::denorm_min(), 7, 3, "  0.000"},
};

const Row kExponentForm[] = {
    {1234.5678, 12, -1, " 1.235E+0003"},
    {-1234.5678, 12, -1, "-1.235E+0003"},
    {0, 12, -1, " 0.000E+0000"},
    {1.2345e-4, 12, -1, " 1.234E-0004"},                    // the double lies below the tie
    {1234.5678, 7, -1, " 1.2E+0003"},                       // two significant digits at least
    {1234.5678, 30, -1, "     1.23456780000000003E+0003"},  // eighteen at most
    {12.5, 10, -1, " 1.2E+0001"},  // rounded at the digit after the last shown
    {12.96, 10, -1, " 1.3E+0001"},
    {std::numeric_limits<double>::denorm_min(), 14, -1, " 4.94066E-0324"},
    {1.0, -2147483647 - 1, -1, " 1.0E+0000"},  // the most negative width still gives two
    {0x1p120, -2147483647 - 1, 3, " 1.3E+0036"},
};

void ExpectFields(const Row* begin, const Row* end) {
  for (const Row* row = begin; row != end; ++row) {
    arithmetic::ResetFpu();
    RecordingOutput device = RecordingOutput::On(platform::DeviceKind::kOther);
    OutputStream out = device.Stream();
    WriteFixed(out, row->value, row->width, row->decimals);
    out.Drain();
    EXPECT_EQ(device.All(), row->field)
        << row->value << " width " << row->width << " decimals " << row->decimals;
  }
}

TEST_F(FixedPointTest, RoundsTwiceAtTheThirdDecimal) {
  ExpectFields(std::begin(kRounding), std::end(kRounding));
}

TEST_F(FixedPointTest, LargeMagnitudesAndSpecialValues) {
  ExpectFields(std::begin(kMagnitudes), std::end(kMagnitudes));
}

TEST_F(FixedPointTest, ExponentFormTakesItsDigitsFromTheWidth) {
  ExpectFields(std::begin(kExponentForm), std::end(kExponentForm));
}

TEST_F(FixedPointTest, WidthsAbove255AreHonoured) {
  EXPECT_EQ(Field(1234.5678, 300, 3), std::string(292, ' ') + "1234.568");
}

TEST_F(FixedPointTest, DecimalsStopAt216) {
  EXPECT_EQ(Field(1.5, 10, 250), "1.5" + std::string(215, '0'));
}

TEST_F(FixedPointTest, LongestTextHas255Characters) {
  const NumberText text = FormatFixed(-kBelow2To120, 0, 216);
  EXPECT_EQ(text.length, 255);
  EXPECT_EQ(std::string(text.text, 39), "-1329227995784915725000000000000000000.");
}

TEST_F(FixedPointTest, WidthZeroOrLessAddsNoSpaces) {
  EXPECT_EQ(Field(0.5, 0, 3), "0.500");
  EXPECT_EQ(Field(0.5, -1, 3), "0.500");
  EXPECT_EQ(Field(0.5, -2147483647 - 1, 3), "0.500");
}

// Once a piece of the leading spaces of a wide field has failed, the rest of
// them are not tried; the last 255 characters of the field still are.
TEST_F(FixedPointTest, FailedWideFieldSkipsTheRestOfItsLead) {
  RecordingOutput device = RecordingOutput::On(platform::DeviceKind::kOther);
  OutputStream out = device.Stream();
  out.Append(std::string(100, 'x'));  // the first piece of spaces fills the block
  device.failWith = 28;
  device.failCount = 1;
  WriteFixed(out, 1.0, 100000, 3);
  out.Drain();
  EXPECT_EQ(out.TakeError(), 28);
  EXPECT_EQ(device.All(), std::string(250, ' ') + "1.000");
}

}  // namespace
}  // namespace intersect
