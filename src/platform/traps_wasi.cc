#include <cstdint>
#include <cstdlib>

#include "platform/traps.h"

namespace intersect::platform {
namespace {

// WebAssembly has no setjmp, and without the exception proposal the module
// cannot unwind to a landing by itself: a trap ends in the handler of the
// innermost RunUnderTrapHandler, called on top of the abandoned frames. The
// program's handler ends the process, so nothing below it runs again.
void (*InnermostHandler)(const FloatTrap& trap) = nullptr;

// A JavaScript host can abandon frames for the module: it calls the body
// from an import and catches what another import throws, the engine
// discarding the frames between (tests/wasi/test_module.mjs). Only the tests
// need that; the program, which never comes back from a trap, does without,
// and its module imports neither function.
extern "C" {
// Calls `body` from the host; 1 when it was abandoned, 0 when it returned.
std::int32_t HostCallAbandonable(void (*body)())
    __attribute__((import_module("intersect"), import_name("call_abandonable")));
// Abandons every frame up to the innermost HostCallAbandonable.
[[noreturn]] void HostAbandon() __attribute__((import_module("intersect"), import_name("abandon")));
}

// Where the innermost RunCatchingTraps wants its trap written.
FloatTrap* InnermostRecord = nullptr;

void RecordAndAbandon(const FloatTrap& trap) {
  *InnermostRecord = trap;
  HostAbandon();
}

}  // namespace

void RunUnderTrapHandler(void (*body)(), void (*onTrap)(const FloatTrap& trap)) {
  void (*const outer)(const FloatTrap&) = InnermostHandler;
  InnermostHandler = onTrap;
  body();
  InnermostHandler = outer;
}

// An abandoned body restores nothing: the handlers and records of the
// bodies abandoned with it are put back here, as they were on entry.
bool RunCatchingTraps(void (*body)(), FloatTrap& trap) {
  void (*const outerHandler)(const FloatTrap&) = InnermostHandler;
  FloatTrap* const outerRecord = InnermostRecord;
  InnermostHandler = RecordAndAbandon;
  InnermostRecord = &trap;
  const bool abandoned = HostCallAbandonable(body) != 0;
  InnermostHandler = outerHandler;
  InnermostRecord = outerRecord;
  return abandoned;
}

// Outside any body, or should a handler return, the module ends as with an
// unhandled trap: the runtime reports it.
void RaiseTrap(TrapKind kind, const void* address) {
  if (InnermostHandler != nullptr) InnermostHandler({kind, address});
  std::abort();
}

}  // namespace intersect::platform
