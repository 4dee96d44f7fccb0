#include "app/intersection.h"

#include "arithmetic/extended.h"

namespace intersect {

using arithmetic::StoreDouble;

Extended InverseCosine(Extended x) {
  return arithmetic::ArcTangent2(arithmetic::SquareRoot(1.0 - x * x), x);
}

namespace {

// The cosine of the angle between two sides of a triangle whose third side,
// the one opposite the angle, is `opposite`:
//   (first² + second² − opposite²) / ((2 × second) × first)
Extended CosineRule(Extended first, Extended second, Extended opposite) {
  return ((first * first + second * second) - opposite * opposite) / ((2.0 * second) * first);
}

void StoreBaseLine(Survey& s) {
  StoreDouble(s.dX, Extended(s.xB) - s.xA);
  StoreDouble(s.dY, Extended(s.yB) - s.yA);
  const Extended dX = s.dX;
  const Extended dY = s.dY;
  StoreDouble(s.distAB, arithmetic::SquareRoot(dY * dY + dX * dX));
}

// The axis directions need no arc tangent. Otherwise the quotient dY / dX
// decides, and its quadrant by the signs; A = B ends here in 0 / 0.
void StoreBearingAB(Survey& s) {
  if (s.dX == 0 && s.dY < 0) return StoreDouble(s.bearingAB, 300.0);
  if (s.dX == 0 && s.dY > 0) return StoreDouble(s.bearingAB, 100.0);
  if (s.dX > 0 && s.dY == 0) return StoreDouble(s.bearingAB, 0.0);
  if (s.dX < 0 && s.dY == 0) return StoreDouble(s.bearingAB, 200.0);
  StoreDouble(s.atanAB, arithmetic::ArcTangent(Extended(s.dY) / s.dX));
  const Extended gons = gonsPerRadian * s.atanAB;
  if (s.dX < 0) return StoreDouble(s.bearingAB, gons + 200.0);
  if (s.dY < 0) return StoreDouble(s.bearingAB, gons + 400.0);
  StoreDouble(s.bearingAB, gons);
}

// Only the angle at A is used, but the cosines at P and at B are evaluated
// all the same: a zero length or a cosine rounded beyond ±1 ends the program
// there, where the angle at A alone would let the input through.
void StoreAngles(Survey& s) {
  StoreDouble(s.cosP, CosineRule(s.distAP, s.distBP, s.distAB));
  InverseCosine(s.cosP);
  StoreDouble(s.cosA, CosineRule(s.distAP, s.distAB, s.distBP));
  StoreDouble(s.angleA, InverseCosine(s.cosA) * gonsPerRadian);
  StoreDouble(s.cosB, CosineRule(s.distBP, s.distAB, s.distAP));
  InverseCosine(s.cosB);
}

}  // namespace

void ComputeDirections(Survey& survey) {
  StoreBaseLine(survey);
  StoreBearingAB(survey);
  StoreAngles(survey);
  StoreDouble(survey.bearingAP, Extended(survey.bearingAB) - survey.angleA);
}

void ComputePoint(Survey& s) {
  if (s.bearingAP < 0) StoreDouble(s.bearingAP, s.bearingAP + 400.0);
  const Extended radians = radiansPerGon * s.bearingAP;
  StoreDouble(s.dXAP, arithmetic::Cosine(radians) * s.distAP);
  StoreDouble(s.dYAP, arithmetic::Sine(radians) * s.distAP);
  StoreDouble(s.xP, Extended(s.xA) + s.dXAP);
  StoreDouble(s.yP, Extended(s.yA) + s.dYAP);
}

}  // namespace intersect
