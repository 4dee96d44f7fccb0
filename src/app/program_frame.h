// The frame around the dialogue: the start with the floating-point policy,
// the examination after each input or output statement, and the end.
#pragma once

namespace intersect {

// Prepares the process and puts the x87 control word in force.
void StartProgram();

// Returns while IoErrorCode is 0. Otherwise takes the code, sets IoErrorCode
// back to 0 and raises an EInOutError at the point right after this call.
void CheckIoError();

// Drains standard output (a failure there goes unreported) and ends the
// process with `exitCode`.
[[noreturn]] void EndProgram(int exitCode);

// The whole program: start, the dialogue under the fault handler, end with 0.
[[noreturn]] void RunProgram();

}  // namespace intersect
