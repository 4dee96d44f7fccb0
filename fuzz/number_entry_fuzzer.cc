// Number entry on arbitrary bytes that arrive in arbitrary blocks, with
// failed bindings and failed reads among them. Each ReadNumber and
// DiscardLine is compared with a model written from the rules of the input,
// not from the stream's code: the same value bit for bit, the same error of
// the stream, the same next byte left in the input, and an overflow trap
// exactly where the model's token traps. A token that took a 65th byte, or a
// byte taken back twice, shows as a different next byte; a read outside the
// block or token buffers is AddressSanitizer's to catch.
//
// Input layout: the low two bits of byte 0 give how many times binding
// standard input fails before it succeeds. The other bytes are shared from
// both ends: the text is taken from the front, and each device read takes
// one decision byte from the back. The decisions 0xFE and 0xFF are failed
// reads; any other byte b gives a block of (b & 0x7F) + 1 bytes of text, 1
// to 128, fewer where the text runs out. Where the two ends meet the device
// has no more data.
//
//   "\0" "12.5\r\n" "\x7f"  one block of the whole line; 12.5, then the end

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "arithmetic/extended.h"
#include "console/input_stream.h"
#include "console/number_entry.h"
#include "console/parse_real.h"
#include "fuzz_support.h"
#include "platform/traps.h"

namespace intersect::fuzz {
namespace {

// One answer of the device, decided before the stream asks for it.
struct DeviceRead {
  std::size_t offset;  // of the block in the input
  std::size_t count;
  int error;  // nonzero: the read fails with this error number
};

struct Schedule {
  const std::uint8_t* data = nullptr;
  int bindingFailures = 0;
  std::vector<DeviceRead> reads;
};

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

// The stand-in device behind the real stream, its context.
struct Device {
  const Schedule* schedule;
  int bindingFailuresLeft;
  bool open;
  std::size_t nextRead;
  bool dry;  // has answered that no more data will come
};

bool DeviceIsOpen(void* context) {
  Device& device = *static_cast<Device*>(context);
  Require(!device.open, "standard input bound a second time");
  if (device.bindingFailuresLeft > 0) {
    --device.bindingFailuresLeft;
    return false;
  }
  device.open = true;
  return true;
}

platform::ReadResult DeviceReadBlock(void* context, char* block, std::size_t capacity) {
  Device& device = *static_cast<Device*>(context);
  Require(device.open, "read before standard input was bound");
  Require(!device.dry, "read again after the device said no more data will come");
  if (device.nextRead == device.schedule->reads.size()) {
    device.dry = true;
    return {0, 0};
  }
  const DeviceRead& read = device.schedule->reads[device.nextRead++];
  if (read.error != 0) return {0, read.error};
  Require(read.count <= capacity, "block smaller than a device read");
  std::memcpy(block, device.schedule->data + read.offset, read.count);
  return {read.count, 0};
}

// The rules of the input, as the user meets them: blanks are the bytes 0 to
// 32 but 26; byte 26 ends the input for good; a number is at most 64 bytes
// up to the next blank; a failed binding or read ends the request it
// happens in, and the next request starts afresh.
// A standard input that cannot be bound is error 104.
constexpr std::uint8_t kEndByte = 26;
constexpr std::size_t kLongestToken = 64;
constexpr int kInputNotBoundCode = 104;

bool IsBlankByte(std::uint8_t byte) { return byte <= 32 && byte != kEndByte; }

// What a request meets next, in the order the device delivers it: a byte, a
// failure with its error (a binding before the first read, or a read), or
// the end after which nothing more comes.
struct Item {
  enum Kind { kByte, kFailure, kEnd } kind;
  int value;                // the byte, or the failure's error
  std::size_t readsToMeet;  // device reads done once a request has met it
};

// The schedule unrolled into the items that requests meet. The end is
// either byte 26, within a block already read, or the read that found no
// more data, which the device does not count.
std::vector<Item> ItemsOf(const Schedule& schedule) {
  std::vector<Item> items(static_cast<std::size_t>(schedule.bindingFailures),
                          Item{Item::kFailure, kInputNotBoundCode, 0});
  std::size_t reads = 0;
  for (const DeviceRead& read : schedule.reads) {
    ++reads;
    if (read.error != 0) {
      items.push_back({Item::kFailure, read.error, reads});
      continue;
    }
    for (std::size_t i = 0; i < read.count; ++i) {
      const std::uint8_t byte = schedule.data[read.offset + i];
      if (byte == kEndByte) {
        items.push_back({Item::kEnd, 0, reads});
        return items;
      }
      items.push_back({Item::kByte, byte, reads});
    }
  }
  items.push_back({Item::kEnd, 0, reads});
  return items;
}

class Model {
 public:
  explicit Model(const Schedule& schedule) : items_(ItemsOf(schedule)) {}

  const Item& Next() const { return items_[next_]; }
  bool AtBlank() const { return Next().kind == Item::kByte && IsBlankByte(Next().value); }
  bool AtTokenByte() const { return Next().kind == Item::kByte && !IsBlankByte(Next().value); }

  // Passes the next item; the end is never passed, only met.
  void Pass() {
    met_ = std::max(met_, next_);
    if (Next().kind != Item::kEnd) ++next_;
  }
  // Meets the next item without passing it: the byte a request looks at and
  // leaves in the input, or the end.
  void Meet() { met_ = std::max(met_, next_); }

  bool Ended() const { return Next().kind == Item::kEnd; }
  std::size_t ReadsDone() const { return items_[met_].readsToMeet; }

 private:
  std::vector<Item> items_;
  std::size_t next_ = 0;
  std::size_t met_ = 0;
};

// Blanks before the number are skipped across lines; a failure or the end
// there gives +0. The token stops at a blank, which stays in the input, at
// its 64th byte, or at a failure, which it takes; a text that is no number
// is the input's error, whatever failure ended it.
struct ModelToken {
  bool found = false;
  char text[kLongestToken + 1] = {};
  int error = 0;
};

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

// What the bodies run under RunCatchingTraps work on: they take no
// arguments, and a trap leaves them without a return.
InputStream* stream;
Extended readValue;
const char* parsedText;
ParseResult parsed;

void ReadBody() {
  readValue = ReadNumber(*stream);
  arithmetic::WaitFpu();
}

void ParseBody() {
  parsed = ParseReal(parsedText);
  arithmetic::WaitFpu();
}

// Runs `body`; the only trap that number text may raise is the overflow.
bool Trapped(void (*body)()) {
  const std::optional<platform::TrapKind> trap = support::TrapIn(body);
  if (!trap) return false;
  Require(*trap == platform::TrapKind::kOverflow, "number text raised a trap but overflow");
  return true;
}

struct Expected {
  Extended value = 0.0;
  int code = 0;
  bool trap = false;
};

Expected ModelReadNumber(Model& model) {
  Expected expected;
  const ModelToken token = TakeModelToken(model);
  expected.code = token.error;
  if (!token.found) return expected;
  parsedText = token.text;
  expected.trap = Trapped(ParseBody);
  if (expected.trap) return expected;
  expected.value = parsed.value;
  if (parsed.errorPosition != 0) expected.code = kInvalidNumericInput;
  return expected;
}

// The byte that the next request meets must be the model's; a failure there
// is taken by both, a byte is given back by both.
void CompareNextByte(Model& model) {
  const Item item = model.Next();
  const int byte = stream->Take();
  const int error = stream->TakeError();
  if (item.kind == Item::kByte) {
    model.Meet();
    Require(byte == item.value, "a different byte left in the input");
    Require(error == 0, "an error while taking the next byte");
    stream->TakeBack();
    return;
  }
  model.Pass();
  Require(byte == InputStream::kEndOfInput, "a byte where the model has none");
  Require(error == (item.kind == Item::kFailure ? item.value : 0),
          "a different error while taking the next byte");
}

void ReadOneLine(Model& model) {
  const Expected expected = ModelReadNumber(model);
  const bool trapped = Trapped(ReadBody);
  const int readCode = stream->TakeError();
  Require(trapped == expected.trap, "ReadNumber and the model disagree on the overflow trap");
  Require(readCode == expected.code, "ReadNumber left a different error");
  if (!trapped) {
    Require(arithmetic::SameBits(readValue, expected.value),
            "ReadNumber delivered a different value");
    Require(readCode == kInvalidNumericInput || !arithmetic::IsNan(readValue),
            "ReadNumber gave a NaN");
  }
  CompareNextByte(model);

  const int code = ModelDiscardLine(model);
  DiscardLine(*stream);
  Require(stream->TakeError() == code, "DiscardLine left a different error");
}

Schedule schedule;

}  // namespace
}  // namespace intersect::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace intersect;
  using namespace intersect::fuzz;
  if (size == 0) return 0;
  EnterProgramPolicy();
  BuildSchedule(data, size, schedule);
  Device device{&schedule, schedule.bindingFailures, false, 0, false};
  InputStream input({&device, DeviceIsOpen, DeviceReadBlock});
  stream = &input;
  Model model(schedule);

  // Every line but the last takes at least one byte, one failed read or one
  // failed binding, so the input is used up within this many lines.
  const std::size_t lines = size + 4;
  for (std::size_t line = 0; line < lines && !model.Ended(); ++line) ReadOneLine(model);
  Require(model.Ended(), "the input was not used up");
  // Once ended, the stream stays ended: zeros, and no further device read.
  ReadOneLine(model);
  ReadOneLine(model);
  Require(device.nextRead == model.ReadsDone(),
          "the stream read the device a different number of times");
  LeaveProgramPolicy();
  return 0;
}
