// The whole state of one intersection: the six values the user types, what
// the computation derives from them, and the result. Every value is a double;
// the arithmetic between them runs in extended precision.
#pragma once

namespace intersect {

struct Survey {
  double xA = 0, yA = 0;                // known point A
  double xB = 0, yB = 0;                // known point B
  double xP = 0, yP = 0;                // the sought point P
  double distAP = 0;                    // measured length A–P
  double distBP = 0;                    // measured length B–P
  double distAB = 0;                    // base line A–B
  double dX = 0, dY = 0;                // B − A
  double bearingAB = 0;                 // direction angle A→B, gons
  double atanAB = 0;                    // arc tangent of dY / dX, radians
  double angleA = 0;                    // the triangle's angle at A, gons
  double cosP = 0, cosA = 0, cosB = 0;  // cosines of the triangle's angles
  double bearingAP = 0;                 // direction angle A→P, gons
  double dXAP = 0, dYAP = 0;            // P − A
};

}  // namespace intersect
