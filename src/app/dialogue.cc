#include "app/dialogue.h"

#include <string_view>

#include "app/intersection.h"
#include "app/survey.h"
#include "console/fixed_point.h"
#include "console/number_entry.h"
#include "console/output_stream.h"
#include "fault/program_frame.h"
#include "arithmetic/extended.h"

namespace intersect {
namespace {

void Line(std::string_view text = {}) {
  WriteLine(text);
  CheckIoError();
}

// The number is stored before the rest of its line is thrown away, so a
// value beyond the double range traps at its store with its line unread.
void Read(double& value) {
  arithmetic::StoreDouble(value, ReadNumber());
  DiscardLine();
  CheckIoError();
}

void ResultLine(std::string_view label, double coordinate) {
  WriteText(label);
  WriteFixed(coordinate, 7, 3);
  WriteChar('m');
  WriteLine();
  CheckIoError();
}

}  // namespace

void RunDialogue() {
  Survey s;
  Line("Enter the X coordinate of point A ");
  Read(s.xA);
  Line("Enter the Y coordinate of point A ");
  Read(s.yA);
  Line();
  Line("Enter the X coordinate of point B ");
  Read(s.xB);
  Line("Enter the Y coordinate of point B ");
  Read(s.yB);
  Line();
  Line("Enter the length between the points A and P ");
  Read(s.distAP);
  Line();
  Line("Enter the length between the points B and P ");
  Read(s.distBP);
  Line();
  ComputeDirections(s);
  Line();
  Line();
  ComputePoint(s);
  Line();
  Line("The coordinates of search point P ");
  ResultLine("X = ", s.xP);
  ResultLine("Y = ", s.yP);
  for (int i = 0; i < 5; ++i) Line();
  WriteText("*Press Enter to exit*");
  FlushOutput();
  CheckIoError();
  DiscardLine();
  CheckIoError();
}

}  // namespace intersect
