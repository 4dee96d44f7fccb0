#include "fault/message_tables.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/io_error.h"

namespace intersect {
namespace {

using platform::SystemError;

struct IoCase {
  int code;
  const char* message;
};

TEST(MessageTablesTest, IoCodesByTableOrNumber) {
  const IoCase cases[] = {
      {106, "Invalid numeric input"},
      {2, "File not found"},
      {5, "File access denied"},
      {101, "Disk full"},
      {112, "I/O error 112"},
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

// A system's own number is reported as the number, even where a row has a
// code of the same value: Linux's EIO is no denied access, and its EISCONN
// no invalid number.
TEST(MessageTablesTest, ASystemsNumberNeverMeetsTheRows) {
  const IoCase cases[] = {
      {SystemError(5), "I/O error 5"},
      {SystemError(106), "I/O error 106"},
      {SystemError(2), "I/O error 2"},
      {SystemError(112), "I/O error 112"},  // Windows's own disk-full number
      {SystemError(65535), "I/O error 65535"},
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
