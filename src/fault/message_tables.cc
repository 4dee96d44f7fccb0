#include "fault/message_tables.h"

#include <cstdio>

#include "console/number_entry.h"
#include "platform/io_error.h"

namespace intersect {
namespace {

// clang-format would pack the rows into columns; one code a line reads as a table.
// clang-format off
constexpr IoMessage kIoMessages[] = {
    {platform::kFileNotFound, "File not found"},
    {platform::kInvalidFileName, "Invalid filename"},
    {platform::kTooManyOpenFiles, "Too many open files"},
    {platform::kFileAccessDenied, "File access denied"},
    {platform::kReadBeyondEndOfFile, "Read beyond end of file"},
    {platform::kDiskFull, "Disk full"},
    {kInvalidNumericInput, "Invalid numeric input"},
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

Fault NumberedIoFault(std::int32_t number) {
  Fault fault{"EInOutError", {}};
  std::snprintf(fault.message, sizeof fault.message, "I/O error %d", static_cast<int>(number));
  return fault;
}

}  // namespace

// A system's own error number never meets the rows, whose codes are the
// program's.
Fault IoFault(std::int32_t code) {
  if (platform::IsSystemError(code)) return NumberedIoFault(platform::SystemErrorNumber(code));
  for (const IoMessage& row : kIoMessages) {
    if (row.code == code) return MakeFault("EInOutError", row.text);
  }
  return NumberedIoFault(code);
}

Fault TrapFault(TrapKind condition) {
  for (const TrapMessage& row : kTrapMessages) {
    if (row.condition == condition) return MakeFault(row.kindName, row.text);
  }
  return MakeFault(kTrapMessages[0].kindName, kTrapMessages[0].text);
}

}  // namespace intersect
