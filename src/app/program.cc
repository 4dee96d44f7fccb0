#include "app/program.h"

#include "app/dialogue.h"
#include "arithmetic/extended.h"
#include "console/output_stream.h"
#include "fault/fault_handler.h"
#include "platform/process.h"

namespace intersect {
namespace {

// Prepares the process and puts the floating-point policy in force.
void StartProgram() {
  platform::PrepareProcess();
  arithmetic::ResetFpu();
}

// Drains standard output (a failure there goes unreported: nothing examines
// it any more) and ends the process with `exitCode`.
[[noreturn]] void EndProgram(int exitCode) {
  DrainOutput();
  platform::ExitProcess(exitCode);
}

}  // namespace

void RunProgram() {
  // Comes first, because the dialogue's arithmetic needs this floating-point policy.
  StartProgram();
  RunUnderFaultHandler(RunDialogue);
  EndProgram(0);
}

}  // namespace intersect
