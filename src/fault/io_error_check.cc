#include "fault/io_error_check.h"

#include "console/input_stream.h"
#include "console/output_stream.h"
#include "fault/fault_handler.h"
#include "platform/caller_place.h"

namespace intersect {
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

}  // namespace intersect
