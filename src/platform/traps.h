// Floating-point traps as the program sees them: which condition trapped and
// the address of the instruction that raised it.
#pragma once

namespace intersect::platform {

// A stack check is the x87 register stack overflowing or running empty.
enum class TrapKind { kInvalidOperation, kStackCheck, kDivisionByZero, kOverflow };

struct FloatTrap {
  TrapKind kind;
  const void* address;
};

// Runs `body`. A floating-point trap inside it abandons the rest of `body`
// and comes back as the result, with true; a `body` that returns gives false.
// Frames abandoned this way are left without running destructors, so `body`
// must keep only plain data on the stack.
bool RunCatchingTraps(void (*body)(), FloatTrap& trap);

}  // namespace intersect::platform
