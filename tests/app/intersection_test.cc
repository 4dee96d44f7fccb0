#include "app/intersection.h"

#include <gtest/gtest.h>

#include <string>

#include "console/fixed_point.h"
#include "platform/x87.h"
#include "tests/support/traps.h"

namespace intersect {
namespace {

class IntersectionTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetFpu(); }
};

// The unit's own pi, rounded to extended, divided once: the constants must
// be these quotients to the last bit.
TEST_F(IntersectionTest, AngleConstantsAreTheExtendedQuotients) {
  const long double pi = platform::LoadPi();
  EXPECT_EQ(gonsPerRadian, 200.0L / pi);
  EXPECT_EQ(radiansPerGon, pi / 200.0L);
}

TEST_F(IntersectionTest, InverseCosineOfTheEnds) {
  EXPECT_EQ(InverseCosine(1.0L), 0.0L);
  EXPECT_EQ(InverseCosine(-1.0L), platform::LoadPi());
  EXPECT_EQ(InverseCosine(0.0L), platform::LoadPi() / 2);
}

std::string Gons(double angle) {
  const NumberText text = FormatFixed(angle, 0, 6);
  return std::string(text.text, text.length);
}

struct Example {
  Survey input;
  const char* bearingAB;
  const char* angleA;
  const char* bearingAP;  // after the normalisation
};

Survey Input(double xA, double yA, double xB, double yB, double distAP, double distBP) {
  Survey s;
  s.xA = xA, s.yA = yA, s.xB = xB, s.yB = yB, s.distAP = distAP, s.distBP = distBP;
  return s;
}

// The intermediate angles of the worked examples, in gons to six decimals.
TEST_F(IntersectionTest, WorkedExamplesThroughTheirAngles) {
  const Example examples[] = {
      {Input(1000, 2000, 1080, 2020, 50.25, 60.5), "15.595826", "52.087746", "363.508080"},
      {Input(5231.25, 4187.5, 5100.75, 4290.25, 95.5, 120.25), "157.538499", "50.521372",
       "107.017127"},
      {Input(320.5, 810.25, 180.75, 640.5, 150.25, 90.5), "256.151572", "20.336368", "235.815204"},
      {Input(40.5, 75.25, 160.75, -20.5, 100.5, 80.25), "357.190189", "31.074953", "326.115236"},
      {Input(100, 100, 100, 20, 50.5, 60.25), "300.000000", "54.243407", "245.756593"},
  };
  for (Example e : examples) {
    ComputeDirections(e.input);
    EXPECT_EQ(Gons(e.input.bearingAB), e.bearingAB);
    EXPECT_EQ(Gons(e.input.angleA), e.angleA);
    ComputePoint(e.input);
    EXPECT_EQ(Gons(e.input.bearingAP), e.bearingAP);
  }
}

TEST_F(IntersectionTest, NegativeDirectionIsStoredFirstThenLifted) {
  Survey s = Input(1000, 2000, 1080, 2020, 50.25, 60.5);
  ComputeDirections(s);
  EXPECT_EQ(Gons(s.bearingAP), "-36.491920");
  ComputePoint(s);
  EXPECT_EQ(Gons(s.bearingAP), "363.508080");
}

TEST_F(IntersectionTest, AxisDirectionsAreExact) {
  const struct {
    Survey input;
    double bearing;
  } cases[] = {
      {Input(0, 0, 0, 5, 3, 4), 100},    {Input(0, 0, 0, -5, 3, 4), 300},
      {Input(0, 0, 5, 0, 3, 4), 0},      {Input(0, 0, -5, 0, 3, 4), 200},
      {Input(0, 0, -0.0, 5, 3, 4), 100},  // -0 counts as 0
  };
  for (auto c : cases) {
    ComputeDirections(c.input);
    EXPECT_EQ(c.input.bearingAB, c.bearing);
  }
}

// The store rounds the cosine at P beyond -1 although its arguments are a
// straight line: that is what the arc cosine then traps on.
Survey collinear;
void ComputeCollinear() { ComputeDirections(collinear); }

TEST_F(IntersectionTest, StoredCosineBeyondMinusOneTraps) {
  collinear = Input(0, 0, 7.9, 0, 2.9, 5);
  EXPECT_EQ(support::TrapIn(ComputeCollinear), platform::TrapKind::kInvalidOperation);
  EXPECT_EQ(collinear.cosP, -0x1.0000000000001p+0);
  EXPECT_EQ(collinear.cosA, 0.0);  // never reached
}

}  // namespace
}  // namespace intersect
