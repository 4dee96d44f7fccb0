/*
 * Hands out input bytes one by one from a block that is refilled only once it is used up. The
 * first Take checks that the device is open; a failed check or read is recorded and tried again on
 * the next call.
 */
#include "console/input_stream.h"

namespace intersect {

bool InputStream::FillBlock() {
  if (exhausted_) return false;
  const platform::ReadResult result = device_.read(device_.context, block_, kBlockSize);
  if (result.error != 0) {
    Fail(result.error);
    return false;
  }
  // An empty read is final: the device is not asked again.
  if (result.count == 0) {
    exhausted_ = true;
    return false;
  }
  next_ = 0;
  size_ = result.count;
  return true;
}

int InputStream::Take() {
  if (!bound_) {
    if (!device_.isOpen(device_.context)) {
      Fail(kInputNotBound);
      return kEndOfInput;
    }
    bound_ = true;
  }
  if (next_ == size_ && !FillBlock()) return kEndOfInput;
  // The byte is not consumed, so the next Take ends here too.
  if (block_[next_] == kEndOfInputByte) return kEndOfInput;
  return static_cast<unsigned char>(block_[next_++]);
}

InputStream& StandardInput() {
  // Built at compile time: nothing runs on first use.
  static constinit InputStream stream({
      nullptr,
      [](void*) { return platform::StandardInputIsOpen(); },
      [](void*, char* block, std::size_t capacity) {
        return platform::ReadStandardInput(block, capacity);
      },
  });
  return stream;
}

}  // namespace intersect
