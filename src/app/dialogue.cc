#include "app/dialogue.h"

#include <string_view>

#include "app/intersection.h"
#include "app/survey.h"
#include "arithmetic/extended.h"
#include "console/fixed_point.h"
#include "console/number_entry.h"
#include "console/output_stream.h"
#include "fault/io_error_check.h"

namespace intersect {
namespace {

void ShowLine(std::string_view text = {}) {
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

void ShowResult(std::string_view label, double coordinate) {
  WriteText(label);
  WriteFixed(coordinate, 7, 3);
  WriteChar('m');
  WriteLine();
  CheckIoError();
}

}  // namespace

void RunDialogue() {
  Survey s;
  ShowLine("Enter the X coordinate of point A ");
  Read(s.xA);
  ShowLine("Enter the Y coordinate of point A ");
  Read(s.yA);
  ShowLine();
  ShowLine("Enter the X coordinate of point B ");
  Read(s.xB);
  ShowLine("Enter the Y coordinate of point B ");
  Read(s.yB);
  ShowLine();
  ShowLine("Enter the length between the points A and P ");
  Read(s.distAP);
  ShowLine();
  ShowLine("Enter the length between the points B and P ");
  Read(s.distBP);
  ShowLine();
  ComputeDirections(s);
  ShowLine();
  ShowLine();
  ComputePoint(s);
  ShowLine();
  ShowLine("The coordinates of search point P ");
  ShowResult("X = ", s.xP);
  ShowResult("Y = ", s.yP);
  for (int i = 0; i < 5; ++i) ShowLine();
  WriteText("*Press Enter to exit*");
  FlushOutput();
  CheckIoError();
  DiscardLine();
  CheckIoError();
}

}  // namespace intersect
