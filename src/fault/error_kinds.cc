/*
 * Copies fault messages into the fault objects, cutting them after 63 characters.
 */
#include "fault/error_kinds.h"

#include <cstdio>

#include "fault/message_tables.h"

namespace intersect {

Exception::Exception(const char* message) {
  std::snprintf(messageText_, sizeof messageText_, "%s", message);
}

namespace {

struct IoMessage {
  explicit IoMessage(std::int32_t code) { IoErrorMessage(code, text); }
  char text[kIoMessageCapacity];
};

}  // namespace

// The temporary lives until the base constructor returns, and its text is copied by then.
EInOutError::EInOutError(std::int32_t code) : Exception(IoMessage(code).text), ioCode_(code) {}

}  // namespace intersect
