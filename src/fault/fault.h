// A fault as the report names it: the kind, spelled as the report spells it,
// and the message. Each kind has one fixed name; the value is plain data,
// built from one row of the message tables, and takes nothing from the heap.
#pragma once

namespace intersect {

// The longest message: "Invalid floating point operation", and any
// "I/O error <code>" of a 32-bit code.
inline constexpr int kMessageCapacity = 40;

struct Fault {
  const char* kindName;  // "EInOutError", "EInvalidOp", "EZeroDivide", "EOverflow"
  char message[kMessageCapacity];
};

}  // namespace intersect
