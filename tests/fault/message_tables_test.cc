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

struct TrapCase {
  platform::TrapKind condition;
  const char* kind;
  const char* text;
};

TEST(MessageTablesTest, TrapsMakeFaultsOfTheirKind) {
  const TrapCase cases[] = {
      {platform::TrapKind::kInvalidOperation, "EInvalidOp", "Invalid floating point operation"},
      {platform::TrapKind::kStackCheck, "EInvalidOp", "Invalid floating point operation"},
      {platform::TrapKind::kDivisionByZero, "EZeroDivide", "Floating point division by zero"},
      {platform::TrapKind::kOverflow, "EOverflow", "Floating point overflow"},
  };
  for (const TrapCase& c : cases) {
    const Fault fault = TrapFault(c.condition);
    EXPECT_STREQ(fault.kindName, c.kind) << c.kind;
    EXPECT_STREQ(fault.message, c.text) << c.kind;
  }
}

}  // namespace
}  // namespace intersect
