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
// Where the platform has a last-chance filter, a trap is first offered to it,
// and one that the filter sends on (to a debugger) never comes back here.
// Frames abandoned this way are left without running destructors, so `body`
// must keep only plain data on the stack. Under WebAssembly the host does the
// abandoning, so a module that calls this runs only under a host that offers
// it (tests/wasi/test_module.mjs); the program does not call it there.
bool RunCatchingTraps(void (*body)(), FloatTrap& trap);

// Runs `body`; a floating-point trap inside it ends in `onTrap`, which must
// not return. The frames of `body` are abandoned: unwound first where the
// platform can (Linux, Windows, by RunCatchingTraps), left below `onTrap`
// where it cannot (WebAssembly, which has no setjmp). Either way `body`
// keeps only plain data on the stack.
#if defined(__wasm__)
void RunUnderTrapHandler(void (*body)(), void (*onTrap)(const FloatTrap& trap));
#else
inline void RunUnderTrapHandler(void (*body)(), void (*onTrap)(const FloatTrap& trap)) {
  FloatTrap trap;
  if (RunCatchingTraps(body, trap)) onTrap(trap);
}
#endif

// Ends the innermost RunCatchingTraps or RunUnderTrapHandler as a trap of
// `kind` at `address` would: the way an arithmetic done in software raises
// the conditions that the x87 unit raises by itself.
[[noreturn]] void RaiseTrap(TrapKind kind, const void* address);

}  // namespace intersect::platform
