/*
 * Reads and writes the standard descriptors with direct POSIX calls; the errno of a failed read or
 * write goes through IoErrorOf, which Linux and WASI define differently.
 */
#include "platform/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix_io_error.h"

namespace intersect::platform {
namespace {

int WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor, data, size);
    if (written < 0) {
      // A signal came before any byte was written, so the same piece is offered again.
      if (errno == EINTR) continue;
      return IoErrorOf(errno);
    }
    // If 4 of 10 bytes were taken, the next pass offers the other 6.
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

bool StandardInputIsOpen() { return fcntl(STDIN_FILENO, F_GETFL) != -1; }

ReadResult ReadStandardInput(char* block, std::size_t capacity) {
  for (;;) {
    const ssize_t count = read(STDIN_FILENO, block, capacity);
    // A count of 0 means the end only if capacity is not 0.
    if (count >= 0) return {static_cast<std::size_t>(count), 0};
    if (errno != EINTR) return {0, IoErrorOf(errno)};
  }
}

OutputBinding BindStandardOutput() {
  struct stat status;
  if (fstat(STDOUT_FILENO, &status) != 0) return {false, DeviceKind::kOther};
  // A terminal or /dev/null is kCharacter; a regular file or pipe is kOther.
  return {true, S_ISCHR(status.st_mode) ? DeviceKind::kCharacter : DeviceKind::kOther};
}

int WriteStandardOutput(const char* data, std::size_t size) {
  return WriteAll(STDOUT_FILENO, data, size);
}

void WriteStandardError(const char* data, std::size_t size) { WriteAll(STDERR_FILENO, data, size); }

}  // namespace intersect::platform
