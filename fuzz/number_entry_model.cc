#include "number_entry_model.h"

#include <algorithm>
#include <cerrno>

namespace intersect::fuzz {
namespace {

// The rules of the input, as the user meets them: blanks are the bytes 0 to
// 32 but 26; byte 26 ends the input for good; a number is at most 64 bytes
// up to the next blank; a failed binding or read ends the request it
// happens in, and the next request starts afresh.
// A standard input that cannot be bound is error 104.
constexpr std::uint8_t kEndByte = 26;
constexpr int kInputNotBoundCode = 104;

bool IsBlankByte(int byte) { return byte <= 32 && byte != kEndByte; }

}  // namespace

void BuildSchedule(const std::uint8_t* data, std::size_t size, Schedule& schedule) {
  schedule.data = data;
  schedule.bindingFailures = data[0] & 3;
  schedule.reads.clear();
  std::size_t front = 1;
  std::size_t back = size;
  while (front < back) {
    const std::uint8_t decision = data[--back];
    if (decision >= 0xFE) {
      schedule.reads.push_back({0, 0, decision == 0xFF ? EIO : EISDIR});
      continue;
    }
    const std::size_t count = std::min<std::size_t>((decision & 0x7F) + 1U, back - front);
    if (count == 0) break;
    schedule.reads.push_back({front, count, 0});
    front += count;
  }
}

// The end is either byte 26, within a block already read, or the read that
// found no more data, which the device does not count.
void Model::Start(const Schedule& schedule) {
  items_.assign(static_cast<std::size_t>(schedule.bindingFailures),
                Item{Item::kFailure, kInputNotBoundCode, 0});
  next_ = 0;
  met_ = 0;
  std::size_t reads = 0;
  for (const DeviceRead& read : schedule.reads) {
    ++reads;
    if (read.error != 0) {
      items_.push_back({Item::kFailure, read.error, reads});
      continue;
    }
    for (std::size_t i = 0; i < read.count; ++i) {
      const std::uint8_t byte = schedule.data[read.offset + i];
      if (byte == kEndByte) {
        items_.push_back({Item::kEnd, 0, reads});
        return;
      }
      items_.push_back({Item::kByte, byte, reads});
    }
  }
  items_.push_back({Item::kEnd, 0, reads});
}

bool Model::AtBlank() const { return Next().kind == Item::kByte && IsBlankByte(Next().value); }
bool Model::AtTokenByte() const { return Next().kind == Item::kByte && !IsBlankByte(Next().value); }

void Model::Pass() {
  met_ = std::max(met_, next_);
  if (Next().kind != Item::kEnd) ++next_;
}

void Model::Meet() { met_ = std::max(met_, next_); }

// Blanks before the number are skipped across lines; a failure or the end
// there gives +0. The token stops at a blank, which stays in the input, at
// its 64th byte, or at a failure, which it takes; a text that is no number
// is the input's error, whatever failure ended it.
ModelToken TakeModelToken(Model& model) {
  ModelToken token;
  while (model.AtBlank()) model.Pass();
  if (model.Next().kind != Item::kByte) {
    token.error = model.Next().kind == Item::kFailure ? model.Next().value : 0;
    model.Pass();
    return token;
  }
  token.found = true;
  std::size_t length = 0;
  for (; length < kLongestToken && model.AtTokenByte(); ++length) {
    token.text[length] = static_cast<char>(model.Next().value);
    model.Pass();
  }
  if (length < kLongestToken) {
    if (model.Next().kind == Item::kFailure) token.error = model.Next().value;
    if (model.Next().kind != Item::kByte)
      model.Pass();
    else
      model.Meet();
  }
  return token;
}

// The rest of the line goes up to and with its line feed; a failure ends it
// too, taken; the end ends it.
int ModelDiscardLine(Model& model) {
  for (;;) {
    const Item item = model.Next();
    model.Pass();
    if (item.kind == Item::kEnd) return 0;
    if (item.kind == Item::kFailure) return item.value;
    if (item.value == '\n') return 0;
  }
}

}  // namespace intersect::fuzz
