// The program's main procedure and its frame: the start with the
// floating-point policy, the dialogue under the fault handler, the end.
#pragma once

namespace intersect {

// The whole program: start, the dialogue under the fault handler, end with 0.
// A fault ends the process from the handler, with its report and exit code 1.
[[noreturn]] void RunProgram();

}  // namespace intersect
