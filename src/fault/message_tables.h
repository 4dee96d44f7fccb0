// The one table of messages for each way a fault can arise.
#pragma once

#include <cstdint>

#include "fault/error_kinds.h"
#include "platform/traps.h"

namespace intersect {

struct TErrorRec {
  std::int32_t code;
  const char* text;
};

// Room for a fault object of any kind that a trap makes: those kinds add no
// fields to EExternal.
struct FaultStorage {
  alignas(EExternal) unsigned char bytes[sizeof(EExternal)];
};

struct TExceptRec {
  platform::TrapKind condition;
  std::uint32_t statusCode;  // the condition's number in the platform's records
  // Makes the fault object of this row's kind in `storage`.
  EExternal& (*kind)(const char* text, FaultRecord record, FaultStorage& storage);
  const char* text;
};

inline constexpr int kIoMessageCapacity = 32;

// The message of an IoErrorCode: the text of the first row with the code, or
// "I/O error <code>".
//   106 -> "Invalid numeric input"      112 -> "I/O error 112"
void IoErrorMessage(std::int32_t code, char (&message)[kIoMessageCapacity]);

// The row of a trapped condition.
const TExceptRec& TrapRow(platform::TrapKind condition);

}  // namespace intersect
