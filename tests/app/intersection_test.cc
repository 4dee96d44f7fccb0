#include "app/intersection.h"

#include <gtest/gtest.h>

#include <string>

#include "arithmetic/extended.h"
#include "console/fixed_point.h"
#include "console/parse_real.h"
#include "tests/support/extended_values.h"
#include "tests/support/traps.h"
#include "tests/support/worked_examples.h"

namespace intersect {
namespace {

class IntersectionTest : public ::testing::Test {
 protected:
  void SetUp() override { arithmetic::ResetFpu(); }
};

// pi rounded to extended, divided once: the constants must be these
// quotients to the last bit.
TEST_F(IntersectionTest, AngleConstantsAreTheExtendedQuotients) {
  const Extended pi = support::kPi;
  EXPECT_EQ(gonsPerRadian, 200.0 / pi);
  EXPECT_EQ(radiansPerGon, pi / 200.0);
}

TEST_F(IntersectionTest, InverseCosineOfTheEnds) {
  EXPECT_EQ(InverseCosine(1.0), 0.0);
  EXPECT_EQ(InverseCosine(-1.0), support::kPi);
  EXPECT_EQ(InverseCosine(0.0), support::kPi / 2);
}

std::string Gons(double angle) {
  const NumberText text = FormatFixed(angle, 0, 6);
  return std::string(text.text, text.length);
}

Survey Input(double xA, double yA, double xB, double yB, double distAP, double distBP) {
  Survey s;
  s.xA = xA, s.yA = yA, s.xB = xB, s.yB = yB, s.distAP = distAP, s.distBP = distBP;
  return s;
}

// A value as the dialogue stores it: read as typed, rounded at the store.
double Typed(const std::string& text) {
  double value;
  arithmetic::StoreDouble(value, ParseReal(text.c_str()).value);
  return value;
}

// The intermediate angles of the worked examples, in gons to six decimals.
TEST_F(IntersectionTest, WorkedExamplesThroughTheirAngles) {
  for (const support::WorkedExample& e : support::WorkedExamples()) {
    SCOPED_TRACE(e.xLine + " " + e.yLine);
    Survey s;
    double* const typed[] = {&s.xA, &s.yA, &s.xB, &s.yB, &s.distAP, &s.distBP};
    for (int i = 0; i < 6; ++i) *typed[i] = Typed(e.values[i]);
    ComputeDirections(s);
    EXPECT_EQ(Gons(s.bearingAB), e.bearingAB);
    EXPECT_EQ(Gons(s.angleA), e.angleA);
    if (!e.firstBearingAP.empty()) {
      EXPECT_EQ(Gons(s.bearingAP), e.firstBearingAP);
    }
    ComputePoint(s);
    EXPECT_EQ(Gons(s.bearingAP), e.bearingAP);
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

// The trap is pinned before the store after it, where a processor takes it
// and an emulator may not: the suite's name says so (tests/labels.cmake).
using IntersectionLateTrapTest = IntersectionTest;

TEST_F(IntersectionLateTrapTest, StoredCosineBeyondMinusOneTraps) {
  collinear = Input(0, 0, 7.9, 0, 2.9, 5);
  EXPECT_EQ(support::TrapIn(ComputeCollinear), platform::TrapKind::kInvalidOperation);
  EXPECT_EQ(collinear.cosP, -0x1.0000000000001p+0);
  EXPECT_EQ(collinear.cosA, 0.0);  // never reached
}

}  // namespace
}  // namespace intersect
