// The number-entry fuzz target's model of the input, written from the rules
// as the user meets them, not from the stream's code: the device's answers
// decided from the input bytes, unrolled into what requests meet (bytes,
// failures and the end), and the token and the rest of the line that each
// request takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace intersect::fuzz {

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

// The device's answers that the input bytes decide, by the layout given in
// number_entry_fuzzer.cc. `schedule` keeps its storage from one input to
// the next.
void BuildSchedule(const std::uint8_t* data, std::size_t size, Schedule& schedule);

// What a request meets next, in the order the device delivers it: a byte, a
// failure with its error (a binding before the first read, or a read), or
// the end after which nothing more comes.
struct Item {
  enum Kind { kByte, kFailure, kEnd } kind;
  int value;                // the byte, or the failure's error
  std::size_t readsToMeet;  // device reads done once a request has met it
};

class Model {
 public:
  // Unrolls `schedule` into the items that requests meet; the storage is
  // kept from one input to the next.
  void Start(const Schedule& schedule);

  const Item& Next() const { return items_[next_]; }
  bool AtBlank() const;
  bool AtTokenByte() const;

  // Passes the next item; the end is never passed, only met.
  void Pass();
  // Meets the next item without passing it: the byte a request looks at and
  // leaves in the input, or the end.
  void Meet();

  bool Ended() const { return Next().kind == Item::kEnd; }
  std::size_t ReadsDone() const { return items_[met_].readsToMeet; }

 private:
  std::vector<Item> items_;
  std::size_t next_ = 0;
  std::size_t met_ = 0;
};

constexpr std::size_t kLongestToken = 64;

// The token a ReadNumber takes: none where a failure or the end comes before
// it, with the error of the failure that ended the request, if any.
struct ModelToken {
  bool found = false;
  char text[kLongestToken + 1] = {};
  int error = 0;
};

ModelToken TakeModelToken(Model& model);

// The rest of the line that DiscardLine takes; the error it leaves.
int ModelDiscardLine(Model& model);

}  // namespace intersect::fuzz
