#include "fault/message_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace intersect {
namespace {

std::string Message(int code) {
  char text[kIoMessageCapacity];
  IoErrorMessage(code, text);
  return text;
}

TEST(MessageTablesTest, IoCodesByTableOrNumber) {
  EXPECT_EQ(Message(106), "Invalid numeric input");
  EXPECT_EQ(Message(2), "File not found");
  EXPECT_EQ(Message(101), "Disk full");
  EXPECT_EQ(Message(112), "I/O error 112");  // the system's own disk-full number
  EXPECT_EQ(Message(104), "I/O error 104");
  EXPECT_EQ(Message(-7), "I/O error -7");
}

TEST(MessageTablesTest, EInOutErrorCarriesCodeAndMessage) {
  const EInOutError fault(28);
  EXPECT_STREQ(fault.ClassName(), "EInOutError");
  EXPECT_STREQ(fault.MessageText(), "I/O error 28");
  EXPECT_EQ(fault.IoCode(), 28);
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
    const TExceptRec& row = TrapRow(c.condition);
    FaultStorage storage;
    const EExternal& fault = row.kind(row.text, {row.statusCode, nullptr}, storage);
    EXPECT_STREQ(fault.ClassName(), c.kind);
    EXPECT_STREQ(fault.MessageText(), c.text);
    EXPECT_NE(dynamic_cast<const EMathError*>(&fault), nullptr);
  }
}

}  // namespace
}  // namespace intersect
