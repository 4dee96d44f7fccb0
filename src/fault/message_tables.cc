#include "fault/message_tables.h"

#include <cstdio>

namespace intersect {
namespace {

// clang-format would pack the rows into columns; one code a line reads as a table.
// clang-format off
constexpr IoMessage kIoMessages[] = {
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
};
// clang-format on

using platform::TrapKind;

// A stack check is an invalid operation of the register stack: it has the
// kind and the message of one.
constexpr TrapMessage kTrapMessages[] = {
    {TrapKind::kInvalidOperation, "EInvalidOp", "Invalid floating point operation"},
    {TrapKind::kStackCheck, "EInvalidOp", "Invalid floating point operation"},
    {TrapKind::kDivisionByZero, "EZeroDivide", "Floating point division by zero"},
    {TrapKind::kOverflow, "EOverflow", "Floating point overflow"},
};

Fault MakeFault(const char* kindName, const char* message) {
  Fault fault{kindName, {}};
  std::snprintf(fault.message, sizeof fault.message, "%s", message);
  return fault;
}

}  // namespace

Fault IoFault(std::int32_t code) {
  for (const IoMessage& row : kIoMessages) {
    if (row.code == code) return MakeFault("EInOutError", row.text);
  }
  Fault fault{"EInOutError", {}};
  std::snprintf(fault.message, sizeof fault.message, "I/O error %d", static_cast<int>(code));
  return fault;
}

Fault TrapFault(TrapKind condition) {
  for (const TrapMessage& row : kTrapMessages) {
    if (row.condition == condition) return MakeFault(row.kindName, row.text);
  }
  return MakeFault(kTrapMessages[0].kindName, kTrapMessages[0].text);
}

}  // namespace intersect
