#include <cstdlib>

#include "platform/traps.h"

namespace intersect::platform {
namespace {

// WebAssembly has no setjmp, and without the exception proposal nothing can
// unwind to a landing: a trap ends in the handler of the innermost
// RunUnderTrapHandler, called on top of the abandoned frames. The program's
// handler ends the process, so nothing below it runs again.
void (*InnermostHandler)(const FloatTrap& trap) = nullptr;

}  // namespace

void RunUnderTrapHandler(void (*body)(), void (*onTrap)(const FloatTrap& trap)) {
  void (*const outer)(const FloatTrap&) = InnermostHandler;
  InnermostHandler = onTrap;
  body();
  InnermostHandler = outer;
}

// Outside any body, or should a handler return, the module ends as with an
// unhandled trap: the runtime reports it.
void RaiseTrap(TrapKind kind, const void* address) {
  if (InnermostHandler != nullptr) InnermostHandler({kind, address});
  std::abort();
}

}  // namespace intersect::platform
