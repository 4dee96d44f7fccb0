// The frame around the dialogue: the start with the floating-point policy,
// the examination after each input or output statement, and the end.
#pragma once

#include "platform/caller_place.h"

namespace intersect {

// Prepares the process and puts the floating-point policy in force.
void StartProgram();

// Returns while neither standard stream holds an error. Otherwise takes the
// error and raises its EInOutError at the point right after this call (in
// the WebAssembly module, at the call's source line): the program ends with
// the report of that fault.
void CheckIoError(platform::CallSite site = {});

// Drains standard output (a failure there goes unreported) and ends the
// process with `exitCode`.
[[noreturn]] void EndProgram(int exitCode);

}  // namespace intersect
