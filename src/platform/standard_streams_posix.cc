/*
 * Serves the standard streams with bare POSIX calls on their fixed descriptors, keeping no state
 * or buffer between calls. Both writers share one loop that finishes partial writes; that loop and
 * the reader repeat a call that a signal interrupted. Other read and write failures return errno
 * through a translation that changes numbers only under WASI.
 */
#include "platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace intersect::platform {
namespace {

#if defined(__wasi__)
// WASI numbers the POSIX errors its own way; a report gives Linux's number
// for each failure a read or write can meet, so that the module's reports
// read as the Linux program's.
int ReportedError(int error) {
  struct Number {
    int wasi;
    int linuxNumber;
  };
  static constexpr Number kLinuxNumbers[] = {
      {EPERM, 1},   {EIO, 5},     {ENXIO, 6},    {EBADF, 9},  {EAGAIN, 11},
      {EACCES, 13}, {EISDIR, 21}, {EINVAL, 22},  {EFBIG, 27}, {ENOSPC, 28},
      {EROFS, 30},  {EPIPE, 32},  {EDQUOT, 122},
  };
  for (const Number& number : kLinuxNumbers) {
    if (number.wasi == error) return number.linuxNumber;
  }
  // An error missing from the table keeps its WASI number.
  return error;
}
#else
int ReportedError(int error) { return error; }
#endif

int WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return ReportedError(errno);
    }
    // If 100 of 128 bytes were taken, the next turn offers the remaining 28; a size of 0 makes no
    // call and succeeds.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

// Asking for the descriptor's flags consumes no input, and fails when it is closed.
bool StandardInputIsOpen() { return fcntl(STDIN_FILENO, F_GETFL) != -1; }

ReadResult ReadStandardInput(char* block, std::size_t capacity) {
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, block, capacity);
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, ReportedError(errno)};
  }
}

OutputBinding BindStandardOutput() {
  struct stat status;
  if (fstat(STDOUT_FILENO, &status) != 0) return {false, DeviceKind::kOther};
  return {true, S_ISCHR(status.st_mode) ? DeviceKind::kCharacter : DeviceKind::kOther};
}

int WriteStandardOutput(const char* data, std::size_t size) {
  return WriteAll(STDOUT_FILENO, data, size);
}

void WriteStandardError(const char* data, std::size_t size) { WriteAll(STDERR_FILENO, data, size); }

}  // namespace intersect::platform
