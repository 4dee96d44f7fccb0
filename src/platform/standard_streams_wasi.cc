#include <cerrno>

#include "platform/io_error.h"
#include "platform/posix_io_error.h"

namespace intersect::platform {
namespace {

struct LinuxNumber {
  int wasi;
  int linuxNumber;
};

// WASI numbers the POSIX errors its own way; a report gives Linux's number
// for each failure a read or write can meet, so that the module's reports
// read as the Linux program's.
constexpr LinuxNumber kLinuxNumbers[] = {
    {EPERM, 1},   {EIO, 5},    {ENXIO, 6},   {EBADF, 9},  {EAGAIN, 11}, {EACCES, 13},  {EISDIR, 21},
    {EINVAL, 22}, {EFBIG, 27}, {ENOSPC, 28}, {EROFS, 30}, {EPIPE, 32},  {EDQUOT, 122},
};

}  // namespace

// A number WASI has not listed yet is reported as it came.
int IoErrorOf(int error) {
  for (const LinuxNumber& number : kLinuxNumbers) {
    if (number.wasi == error) return SystemError(number.linuxNumber);
  }
  return SystemError(error);
}

}  // namespace intersect::platform
