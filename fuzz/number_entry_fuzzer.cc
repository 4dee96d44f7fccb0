// Number entry on arbitrary bytes that arrive in arbitrary blocks, with
// failed bindings and failed reads among them. Each ReadNumber and
// DiscardLine is compared with a model of the stream that knows only the
// rules of the input: the same value bit for bit, the same IoErrorCode, the
// same next byte left in the input, and an overflow trap exactly where the
// model's token traps. A token that took a 65th byte, or a byte taken back
// twice, shows as a different next byte; a read outside the block or token
// buffers is AddressSanitizer's to catch.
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

#include "console/input_stream.h"
#include "console/io_error.h"
#include "console/number_entry.h"
#include "console/parse_real.h"
#include "fuzz_support.h"
#include "arithmetic/extended.h"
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

// The stream as the rules of the input describe it, reading the same
// schedule through offsets into the input.
class ModelStream {
 public:
  explicit ModelStream(const Schedule& schedule)
      : schedule_(schedule), bindingFailuresLeft_(schedule.bindingFailures) {}

  int Take(int& code) {
    if (!bound_) {
      if (bindingFailuresLeft_ > 0) {
        --bindingFailuresLeft_;
        code = kInputNotBound;
        return InputStream::kEndOfInput;
      }
      bound_ = true;
    }
    if (next_ == end_ && !NextBlock(code)) return InputStream::kEndOfInput;
    if (schedule_.data[next_] == kEndOfInputByte) return InputStream::kEndOfInput;
    return schedule_.data[next_++];
  }

  void TakeBack() { --next_; }

  // No request can ever deliver a byte again.
  bool Ended() const {
    return noMoreData_ || (next_ < end_ && schedule_.data[next_] == kEndOfInputByte);
  }

  std::size_t ReadsDone() const { return nextRead_; }

 private:
  bool NextBlock(int& code) {
    if (noMoreData_) return false;
    if (nextRead_ == schedule_.reads.size()) {
      noMoreData_ = true;
      return false;
    }
    const DeviceRead& read = schedule_.reads[nextRead_++];
    if (read.error != 0) {
      code = read.error;
      return false;
    }
    next_ = read.offset;
    end_ = read.offset + read.count;
    return true;
  }

  const Schedule& schedule_;
  int bindingFailuresLeft_;
  bool bound_ = false;
  bool noMoreData_ = false;
  std::size_t nextRead_ = 0;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
};

bool Blank(int byte) { return byte >= 0 && byte <= 32 && byte != kEndOfInputByte; }

// Skips blanks and collects at most 64 bytes; false at the end of input.
bool ModelToken(ModelStream& model, char (&token)[kTokenCapacity + 1], int& code) {
  int byte;
  do {
    byte = model.Take(code);
    if (byte == InputStream::kEndOfInput) return false;
  } while (Blank(byte));
  model.TakeBack();
  int length = 0;
  while (length < kTokenCapacity) {
    byte = model.Take(code);
    if (byte == InputStream::kEndOfInput) break;
    if (Blank(byte)) {
      model.TakeBack();
      break;
    }
    token[length++] = static_cast<char>(byte);
  }
  token[length] = '\0';
  return true;
}

void ModelDiscardLine(ModelStream& model, int& code) {
  int byte;
  do {
    byte = model.Take(code);
  } while (byte != InputStream::kEndOfInput && byte != '\n');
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

Expected ModelReadNumber(ModelStream& model) {
  Expected expected;
  char token[kTokenCapacity + 1];
  if (!ModelToken(model, token, expected.code)) return expected;
  parsedText = token;
  expected.trap = Trapped(ParseBody);
  if (expected.trap) return expected;
  expected.value = parsed.value;
  if (parsed.errorPosition != 0) expected.code = kInvalidNumericInput;
  return expected;
}

// The byte that the next request meets must be the model's.
void CompareNextByte(ModelStream& model) {
  int code = 0;
  const int expected = model.Take(code);
  TakeIoError();
  const int byte = stream->Take();
  Require(byte == expected, "a different byte left in the input");
  Require(TakeIoError() == code, "a different code while taking the next byte");
  if (byte == InputStream::kEndOfInput) return;
  stream->TakeBack();
  model.TakeBack();
}

void ReadOneLine(ModelStream& model) {
  const Expected expected = ModelReadNumber(model);
  TakeIoError();
  const bool trapped = Trapped(ReadBody);
  const int readCode = TakeIoError();
  Require(trapped == expected.trap, "ReadNumber and the model disagree on the overflow trap");
  Require(readCode == expected.code, "ReadNumber left a different IoErrorCode");
  if (!trapped) {
    Require(arithmetic::SameBits(readValue, expected.value),
            "ReadNumber delivered a different value");
    Require(readCode == kInvalidNumericInput || !arithmetic::IsNan(readValue),
            "ReadNumber gave a NaN");
  }
  CompareNextByte(model);

  int code = 0;
  ModelDiscardLine(model, code);
  TakeIoError();
  DiscardLine(*stream);
  Require(TakeIoError() == code, "DiscardLine left a different IoErrorCode");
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
  ModelStream model(schedule);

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
