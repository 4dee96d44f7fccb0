// The one table of messages for each way a fault can arise, and the faults
// made from their rows.
#pragma once

#include <cstdint>

#include "fault/fault.h"
#include "platform/traps.h"

namespace intersect {

// A row of the I/O messages: the message of one I/O error code.
struct IoMessage {
  std::int32_t code;
  const char* text;
};

// A row of the trap messages: the kind and message of one trapped condition.
struct TrapMessage {
  platform::TrapKind condition;
  const char* kindName;
  const char* text;
};

// The EInOutError of an I/O error code (platform/io_error.h); its message is
// the text of the first row with the code, or "I/O error <code>", and for a
// system's own error number always "I/O error <number>".
//   106                      -> ("EInOutError", "Invalid numeric input")
//   5                        -> ("EInOutError", "File access denied")
//   platform::SystemError(5) -> ("EInOutError", "I/O error 5")
//   112                      -> ("EInOutError", "I/O error 112")
Fault IoFault(std::int32_t code);

// The fault of a trapped condition, from its row.
//   kDivisionByZero -> ("EZeroDivide", "Floating point division by zero")
Fault TrapFault(platform::TrapKind condition);

}  // namespace intersect
