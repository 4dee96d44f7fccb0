/*
 * Gathers output bytes in a block that goes to the device when it fills, on Drain, or, for a
 * character device, on Flush. The first append binds the device; if that fails, the next one tries
 * again. Failures are left in error_, which nothing here reads or clears.
 */
#include "console/output_stream.h"

#include <algorithm>

namespace intersect {

bool OutputStream::Bind() {
  if (bound_) return true;
  const platform::OutputBinding binding = device_.bind(device_.context);
  if (!binding.usable) {
    error_ = kOutputNotBound;
    return false;
  }
  bound_ = true;
  kind_ = binding.kind;
  count_ = 0;
  return true;
}

bool OutputStream::WriteBlock() {
  if (count_ == 0) return true;
  const int error = device_.write(device_.context, block_, count_);
  // Emptied before the error is looked at: the bytes of a failed write are dropped, not sent
  // again.
  count_ = 0;
  if (error == 0) return true;
  error_ = error;
  return false;
}

void OutputStream::Append(std::string_view bytes) {
  if (!Bind()) return;
  // An exact fit is written at once, so the loop ends with room in the block. If AppendByte has
  // left it full, free is 0 and the first pass only writes.
  while (bytes.size() >= kBlockSize - count_) {
    const std::size_t free = kBlockSize - count_;
    std::copy_n(bytes.data(), free, block_ + count_);
    count_ = kBlockSize;
    bytes.remove_prefix(free);
    if (!WriteBlock()) return;
  }
  std::copy_n(bytes.data(), bytes.size(), block_ + count_);
  count_ += bytes.size();
}

void OutputStream::AppendByte(char byte) {
  if (!Bind()) return;
  // A block filled by the last byte waits until the next one comes.
  if (count_ == kBlockSize && !WriteBlock()) return;
  block_[count_++] = byte;
}

void OutputStream::Flush() {
  if (bound_ && kind_ == platform::DeviceKind::kCharacter) WriteBlock();
}

void OutputStream::Drain() {
  if (bound_) WriteBlock();
}

OutputStream& StandardOutput() {
  // Built at compile time: nothing runs on first use.
  static constinit OutputStream stream({
      nullptr,
      [](void*) { return platform::BindStandardOutput(); },
      [](void*, const char* data, std::size_t size) {
        return platform::WriteStandardOutput(data, size);
      },
  });
  return stream;
}

void WriteText(std::string_view text) { StandardOutput().Append(text); }

void WriteChar(char c) { StandardOutput().AppendByte(c); }

void WriteLine(OutputStream& output, std::string_view text) {
  output.Append(text);
  output.Append("\r\n");
  output.Flush();
}

void WriteLine(std::string_view text) { WriteLine(StandardOutput(), text); }

void FlushOutput() { StandardOutput().Flush(); }

void DrainOutput() { StandardOutput().Drain(); }

}  // namespace intersect
