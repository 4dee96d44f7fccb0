#include "console/io_error.h"

namespace intersect {
namespace {

// Held per thread, as every I/O operation runs on the thread that asked.
thread_local int IoErrorCode = 0;

}  // namespace

void SetIoError(int code) { IoErrorCode = code; }

int TakeIoError() {
  const int code = IoErrorCode;
  IoErrorCode = 0;
  return code;
}

bool IoErrorPending() { return IoErrorCode != 0; }

}  // namespace intersect
