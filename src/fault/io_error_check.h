// The examination after each input or output statement of the dialogue: the
// one place where an error of a standard stream becomes a fault.
#pragma once

#include "platform/caller_place.h"

namespace intersect {

// Returns while neither standard stream holds an error. Otherwise takes the
// error and raises its EInOutError at the point right after this call (in
// the WebAssembly module, at the call's source line): the program ends with
// the report of that fault.
void CheckIoError(platform::CallSite site = {});

}  // namespace intersect
