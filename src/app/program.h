// The program's main procedure.
#pragma once

namespace intersect {

// The whole program: start, the dialogue under the fault handler, end with 0.
[[noreturn]] void RunProgram();

}  // namespace intersect
