// The process's three standard streams, as the console layer needs them:
// plain reads and writes that answer with an error code, never with an
// exception. 0 means success; any other value is the program's code for the
// system's error (platform/io_error.h), the same for every system.
#pragma once

#include <cstddef>

namespace intersect::platform {

// True when standard input is an open descriptor that can be read from.
bool StandardInputIsOpen();

struct ReadResult {
  std::size_t count;  // 0 with error 0: no more data will ever come
  int error;
};

// One read of at most `capacity` bytes; waits until some data, the end of the
// data or an error arrives.
ReadResult ReadStandardInput(char* block, std::size_t capacity);

enum class DeviceKind { kCharacter, kOther };

struct OutputBinding {
  bool usable;
  DeviceKind kind;
};

// Finds out whether standard output is open and what kind of device it is.
// A device whose kind the system cannot tell is unusable; its handle is
// released, so the next attempt starts afresh.
OutputBinding BindStandardOutput();

// Writes all `size` bytes to standard output, continuing partial writes.
int WriteStandardOutput(const char* data, std::size_t size);

// Writes to standard error directly, without a buffer of the program's own.
// Where the console shows another character set than the one programs use
// (Windows: the OEM code page), the bytes are converted to it first. What
// happens to the bytes is not reported, since nothing could be done about it.
void WriteStandardError(const char* data, std::size_t size);

}  // namespace intersect::platform
