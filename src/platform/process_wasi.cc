#include <cstdio>
#include <cstdlib>

#include "platform/process.h"

namespace intersect::platform {

// WASI has no signals: a write to a pipe whose reader has gone, or beyond
// the size a file may grow to, fails like any other, and there is no
// last-chance filter to offer a fault to.
void PrepareProcess() {}

void ExitProcess(int exitCode) { std::_Exit(exitCode); }

void OfferRaisedFault(const void* /*address*/) {}

// The module knows neither its file nor where the host loaded it: it is
// always intersect.wasm, and a place in it is the one fixed when it was
// built (platform/caller_place.h), the same under any host.
void LocateModule(const void* address, ModuleLocation& location) {
  std::snprintf(location.path, sizeof location.path, "%s", "intersect.wasm");
  location.relativeAddress = reinterpret_cast<std::uintptr_t>(address);
}

}  // namespace intersect::platform
