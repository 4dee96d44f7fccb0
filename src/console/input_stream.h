// Standard input as a stream of bytes, taken from the device in blocks of up
// to 128 bytes and handed out one at a time.
#pragma once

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

class InputStream {
 public:
  static constexpr int kEndOfInput = -1;
  static constexpr std::size_t kBlockSize = 128;

  constexpr explicit InputStream(const InputDevice& device) : device_(device) {}

  // The next byte (0 to 255), or kEndOfInput. A failed binding leaves
  // IoErrorCode 104 and a failed read the system's error number; both are
  // the end of input for this request only.
  int Take();

  // Gives back the byte that Take handed out last.
  void TakeBack() { --next_; }

 private:
  bool FillBlock();

  InputDevice device_;
  bool bound_ = false;
  bool exhausted_ = false;  // the device said no more data will come
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  char block_[kBlockSize] = {};
};

// The one stream on the process's standard input.
InputStream& StandardInput();

}  // namespace intersect
