#include "fault/program_frame.h"

#include "console/io_error.h"
#include "console/output_stream.h"
#include "fault/fault_handler.h"
#include "arithmetic/extended.h"
#include "platform/process.h"

namespace intersect {

void StartProgram() {
  platform::PrepareProcess();
  arithmetic::ResetFpu();
}

// Not inlined: the fault's place is the return address of this very call.
__attribute__((noinline)) void CheckIoError() {
  if (!IoErrorPending()) return;
  RaiseIoError(TakeIoError(), __builtin_return_address(0));
}

void EndProgram(int exitCode) {
  DrainOutput();
  platform::ExitProcess(exitCode);
}

}  // namespace intersect
