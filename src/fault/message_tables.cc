#include "fault/message_tables.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace intersect {
namespace {

// clang-format would pack the rows into columns; one code a line reads as a table.
// clang-format off
constexpr TErrorRec kIoMessages[] = {
    {2, "File not found"},
    {3, "Invalid filename"},
    {4, "Too many open files"},
    {5, "File access denied"},
    {100, "Read beyond end of file"},
    {101, "Disk full"},
    {106, "Invalid numeric input"},
};
// clang-format on

template <class Kind>
EExternal& Make(const char* text, FaultRecord record, FaultStorage& storage) {
  return *new (storage.bytes) Kind(text, record);
}

using platform::TrapKind;

constexpr TExceptRec kTrapMessages[] = {
    {TrapKind::kInvalidOperation, 0xC0000090, Make<EInvalidOp>, "Invalid floating point operation"},
    {TrapKind::kStackCheck, 0xC0000092, Make<EInvalidOp>, "Invalid floating point operation"},
    {TrapKind::kDivisionByZero, 0xC000008E, Make<EZeroDivide>, "Floating point division by zero"},
    {TrapKind::kOverflow, 0xC0000091, Make<EOverflow>, "Floating point overflow"},
};

}  // namespace

void IoErrorMessage(std::int32_t code, char (&message)[kIoMessageCapacity]) {
  for (const TErrorRec& row : kIoMessages) {
    if (row.code == code) {
      std::snprintf(message, sizeof message, "%s", row.text);
      return;
    }
  }
  std::snprintf(message, sizeof message, "I/O error %d", static_cast<int>(code));
}

const TExceptRec& TrapRow(platform::TrapKind condition) {
  for (const TExceptRec& row : kTrapMessages) {
    if (row.condition == condition) return row;
  }
  return kTrapMessages[0];
}

}  // namespace intersect
