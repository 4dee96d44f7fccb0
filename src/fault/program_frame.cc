#include "fault/program_frame.h"

#include "arithmetic/extended.h"
#include "console/input_stream.h"
#include "console/output_stream.h"
#include "fault/fault_handler.h"
#include "platform/caller_place.h"
#include "platform/process.h"

namespace intersect {

void StartProgram() {
  platform::PrepareProcess();
  arithmetic::ResetFpu();
}

namespace {

// A statement reads or writes, never both, so at most one stream holds an
// error when it ends.
int TakeStatementError() {
  const int input = StandardInput().TakeError();
  const int output = StandardOutput().TakeError();
  return output != 0 ? output : input;
}

}  // namespace

// Not inlined: the fault's place is the return address of this very call.
__attribute__((noinline)) void CheckIoError(platform::CallSite site) {
  const int code = TakeStatementError();
  if (code != 0) RaiseIoError(code, INTERSECT_CALLER_PLACE(site));
}

void EndProgram(int exitCode) {
  DrainOutput();
  platform::ExitProcess(exitCode);
}

}  // namespace intersect
