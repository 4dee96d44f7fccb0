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

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "arithmetic/extended.h"
#include "console/input_stream.h"
#include "console/number_entry.h"
#include "console/parse_real.h"
#include "fuzz_support.h"
#include "number_entry_model.h"
#include "platform/traps.h"

namespace intersect::fuzz {
namespace {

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

// Whether the token's value traps, and the value where it does not. The
// model evaluates with every exception masked and reads the flags raised:
// up to the first condition that traps, that evaluation is the program's
// step for step, so an overflow alone among those conditions is where the
// program's evaluation traps. A trap is a signal from the kernel, by far
// the dearest thing a line can cost, and this way the model does without
// one. Where the invalid or zero-divide flag is up, which of them came first
// is unknown; only there the model evaluates under the program's policy.
// (The software arithmetic checks each result itself and traps masked or
// not; its trap is the answer then.)
unsigned maskedFlags;

void MaskedParseBody() { maskedFlags = RaisedUnderMaskedPolicy(ParseBody); }

void EvaluateToken(const char* text, Expected& expected) {
  parsedText = text;
  maskedFlags = 0;
  expected.trap = Trapped(MaskedParseBody);
  if (!expected.trap && (maskedFlags & (arithmetic::kInvalid | arithmetic::kZeroDivide)) != 0)
    expected.trap = Trapped(ParseBody);
  else if ((maskedFlags & arithmetic::kOverflow) != 0)
    expected.trap = true;
  if (expected.trap) return;
  expected.value = parsed.value;
  if (parsed.errorPosition != 0) expected.code = kInvalidNumericInput;
}

Expected ModelReadNumber(Model& model) {
  Expected expected;
  const ModelToken token = TakeModelToken(model);
  expected.code = token.error;
  if (token.found) EvaluateToken(token.text, expected);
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
    Require(support::SameBits(readValue, expected.value), "ReadNumber delivered a different value");
    Require(readCode == kInvalidNumericInput || !support::IsNaN(readValue),
            "ReadNumber gave a NaN");
  }
  CompareNextByte(model);

  const int code = ModelDiscardLine(model);
  DiscardLine(*stream);
  Require(stream->TakeError() == code, "DiscardLine left a different error");
}

// Kept from one input to the next, with their storage.
Schedule schedule;
Model model;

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
  model.Start(schedule);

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
