#include "fault/message_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace intersect {
namespace {

struct IoCase {
  int code;
  const char* message;
};

TEST(MessageTablesTest, IoCodesByTableOrNumber) {
  const IoCase cases[] = {
      {106, "Invalid numeric input"},
      {2, "File not found"},
      {101, "Disk full"},
      {112, "I/O error 112"},  // the system's own disk-full number
      {104, "I/O error 104"},
      {-7, "I/O error -7"},
      {INT_MIN, "I/O error -2147483648"},  // the longest message a code can give
  };
  for (const IoCase& c : cases) {
    const Fault fault = IoFault(c.code);
    EXPECT_STREQ(fault.kindName, "EInOutError") << c.code;
    EXPECT_STREQ(fault.message, c.message) << c.code;
  }
}

// The texts of each trap's report are compared whole by the program's own
// fault tests; here, what no run of the program can show: the x87's stack
// check reads as the invalid operation it is.
TEST(MessageTablesTest, AStackCheckReportsAsAnInvalidOperation) {
  const Fault stack = TrapFault(platform::TrapKind::kStackCheck);
  const Fault invalid = TrapFault(platform::TrapKind::kInvalidOperation);
  EXPECT_STREQ(stack.kindName, invalid.kindName);
  EXPECT_STREQ(stack.message, invalid.message);
}

}  // namespace
}  // namespace intersect
