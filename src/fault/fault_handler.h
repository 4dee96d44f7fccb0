// The one outermost fault handler. Every fault of the program, an error of a
// standard stream found by an examination or a trapped floating-point condition,
// ends here: standard output is drained, the error report goes to standard
// error, and the program ends with exit code 1.
#pragma once

#include <cstdint>

#include "fault/fault.h"

namespace intersect {

// Runs `body` with the handler as its outermost handler: a fault anywhere in
// it abandons the rest of it and never comes back here.
void RunUnderFaultHandler(void (*body)());

// Raises the EInOutError of `code` as if at `address`.
[[noreturn]] void RaiseIoError(std::int32_t code, const void* address);

// Drains standard output, writes the report of `fault` raised at `address`
// and ends the program with exit code 1. When the drain itself fails, the
// report of that failure is written instead, at the place of the drain.
[[noreturn]] void ReportFault(const Fault& fault, const void* address);

}  // namespace intersect
