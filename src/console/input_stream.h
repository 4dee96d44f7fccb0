// Standard input as a stream of bytes, taken from the device in blocks of up
// to 128 bytes and handed out one at a time.
#pragma once

#include <cassert>
#include <cstddef>

#include "platform/standard_streams.h"

namespace intersect {

// What the stream reads from: the process's standard input, or a stand-in.
// Both calls get `context` back, so a stand-in keeps its state there.
struct InputDevice {
  void* context;
  bool (*isOpen)(void* context);
  platform::ReadResult (*read)(void* context, char* block, std::size_t capacity);
};

// Byte 26 (Ctrl+Z) ends the input wherever it stands; it is never handed out.
inline constexpr char kEndOfInputByte = 26;

// The error of a standard input that cannot be bound; every other nonzero
// error is the platform's code for a failed read (platform/io_error.h), or
// the reader's own (number entry's).
inline constexpr int kInputNotBound = 104;

class InputStream {
 public:
  static constexpr int kEndOfInput = -1;
  static constexpr std::size_t kBlockSize = 128;

  constexpr explicit InputStream(const InputDevice& device) : device_(device) {}

  // The next byte (0 to 255), or kEndOfInput. A failed binding leaves the
  // error kInputNotBound and a failed read the platform's code; both
  // are the end of input for this request only.
  int Take();

  // Gives back the byte that Take handed out last.
  void TakeBack() {
    assert(next_ > 0);
    --next_;
  }

  // The stream's error: 0, or the code of its last failure, kept until it
  // is taken. Operations only set it; none of them looks at it.
  int Error() const { return error_; }
  int TakeError() {
    const int code = error_;
    error_ = 0;
    return code;
  }
  // Records a failure of what was read from the stream, as the reader
  // judges it; a later failure replaces it.
  void Fail(int code) { error_ = code; }

 private:
  bool FillBlock();

  InputDevice device_;
  bool bound_ = false;
  bool exhausted_ = false;  // the device said no more data will come
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  int error_ = 0;
  char block_[kBlockSize] = {};
};

// The one stream on the process's standard input.
InputStream& StandardInput();

}  // namespace intersect
