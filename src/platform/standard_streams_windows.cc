#include "platform/standard_streams.h"

#include <windows.h>

#include <algorithm>

#include "platform/io_error.h"

namespace intersect::platform {
namespace {

// Windows numbers the failures that have messages of the program's own as
// the program's codes do; every other number is the system's alone, and its
// numbers are 16 bits wide.
int IoErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND: return kInvalidFileName;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyOpenFiles;
    case ERROR_ACCESS_DENIED: return kFileAccessDenied;
    default: return SystemError(static_cast<int>(error));
  }
}

// A process started without a standard handle gets NULL, one whose handle
// was taken away gets INVALID_HANDLE_VALUE: neither can be read.
bool IsHandle(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

// ReadFile and WriteFile take 32-bit counts; the program moves blocks of
// 128 bytes, and anything longer goes in pieces of this size.
constexpr std::size_t kLargestTransfer = 1 << 30;

// The report, the longest text ever written to standard error, fits in one
// piece of this size.
constexpr std::size_t kErrorPiece = 1024;

int WriteAll(HANDLE handle, const char* data, std::size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min(size, kLargestTransfer));
    if (!WriteFile(handle, data, piece, &written, nullptr)) return IoErrorOf(GetLastError());
    if (written == 0) return 0;  // a device that takes nothing would be asked forever
    data += written;
    size -= written;
  }
  return 0;
}

}  // namespace

bool StandardInputIsOpen() { return IsHandle(GetStdHandle(STD_INPUT_HANDLE)); }

// A pipe whose writer has closed fails the read with ERROR_BROKEN_PIPE; no
// more data will come, which is the end of the input and no failure.
ReadResult ReadStandardInput(char* block, std::size_t capacity) {
  DWORD count = 0;
  const auto wanted = static_cast<DWORD>(std::min(capacity, kLargestTransfer));
  if (ReadFile(GetStdHandle(STD_INPUT_HANDLE), block, wanted, &count, nullptr)) {
    return {count, 0};
  }
  const DWORD error = GetLastError();
  return {0, error == ERROR_BROKEN_PIPE ? 0 : IoErrorOf(error)};
}

// A handle whose kind the system cannot tell is released, so that the next
// attempt starts from whatever the process's standard output is by then.
OutputBinding BindStandardOutput() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (output == INVALID_HANDLE_VALUE) return {false, DeviceKind::kOther};
  const DWORD type = GetFileType(output);
  if (type == FILE_TYPE_UNKNOWN) {
    CloseHandle(output);
    return {false, DeviceKind::kOther};
  }
  return {true, type == FILE_TYPE_CHAR ? DeviceKind::kCharacter : DeviceKind::kOther};
}

int WriteStandardOutput(const char* data, std::size_t size) {
  return WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), data, size);
}

// The program's texts are in the ANSI code page, a console shows the OEM
// one: a module name with an accented letter must reach it as the console's
// byte for that letter. CharToOemA works on terminated text in place, so
// the bytes are copied into a buffer of their own first.
void WriteStandardError(const char* data, std::size_t size) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  char piece[kErrorPiece + 1];
  while (size > 0) {
    const std::size_t length = std::min(size, sizeof piece - 1);
    std::copy_n(data, length, piece);
    piece[length] = '\0';
    CharToOemA(piece, piece);
    WriteAll(error, piece, length);
    data += length;
    size -= length;
  }
}

}  // namespace intersect::platform
