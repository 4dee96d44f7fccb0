#include "platform/io_error.h"
#include "platform/posix_io_error.h"

namespace intersect::platform {

// No error of Linux's has a message of the program's own: each is reported
// by its number, EIO as "I/O error 5", ENOSPC as "I/O error 28".
int IoErrorOf(int error) { return SystemError(error); }

}  // namespace intersect::platform
