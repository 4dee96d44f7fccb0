// Standard output, collected in a block of 128 bytes. On a character device
// (a terminal) every line goes out when it ends; on anything else the text
// goes out in whole blocks, and the rest when the stream is drained.
// Failures only ever set the stream's error.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/standard_streams.h"

namespace intersect {

// The error of a standard output that cannot be bound; every other nonzero
// error is the platform's code for a failed write (platform/io_error.h).
inline constexpr int kOutputNotBound = 105;

// What the stream writes to: the process's standard output, or a stand-in.
// Both calls get `context` back, so a stand-in keeps its state there.
struct OutputDevice {
  void* context;
  platform::OutputBinding (*bind)(void* context);
  int (*write)(void* context, const char* data, std::size_t size);
};

class OutputStream {
 public:
  static constexpr std::size_t kBlockSize = 128;

  constexpr explicit OutputStream(const OutputDevice& device) : device_(device) {}

  // Appends bytes. A block that fills up goes to the device at once; when
  // that write fails, the bytes not yet stored are dropped.
  void Append(std::string_view bytes);
  void AppendByte(char byte);

  // Hands the pending bytes to the device when it is a character device.
  void Flush();
  // Hands the pending bytes to the device whatever its kind.
  void Drain();

  // The stream's error: 0, or the code of its last failure, kept until it
  // is taken.
  int Error() const { return error_; }
  int TakeError() {
    const int code = error_;
    error_ = 0;
    return code;
  }

 private:
  bool Bind();
  // One device call for all pending bytes; they are gone afterwards, written
  // or not. False when the write failed.
  bool WriteBlock();

  OutputDevice device_;
  bool bound_ = false;
  platform::DeviceKind kind_ = platform::DeviceKind::kOther;
  std::size_t count_ = 0;
  int error_ = 0;
  char block_[kBlockSize] = {};
};

// The one stream on the process's standard output.
OutputStream& StandardOutput();

// The text, then CR LF, then a flush: on a terminal the line is on the
// screen when this returns.
void WriteLine(OutputStream& output, std::string_view text = {});

// The program's writing operations, all on StandardOutput().
void WriteText(std::string_view text);
void WriteChar(char c);
void WriteLine(std::string_view text = {});
void FlushOutput();
void DrainOutput();

}  // namespace intersect
