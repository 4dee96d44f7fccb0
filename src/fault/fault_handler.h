// The one outermost fault handler. Every fault of the program, a nonzero
// IoErrorCode found by an examination or a trapped floating-point condition,
// ends here: standard output is drained, the error report goes to standard
// error, and the program ends with exit code 1.
#pragma once

#include <cstdint>

#include "fault/error_kinds.h"

namespace intersect {

// Runs `body` with HandleFault as its outermost handler: a fault anywhere in
// it abandons the rest of it and never comes back here.
void RunUnderFaultHandler(void (*body)());

// Raises the EInOutError of `code` as if at `address`.
[[noreturn]] void RaiseIoError(std::int32_t code, const void* address);

// Drains standard output, writes the report of `fault` raised at `address`,
// and ends the program with exit code 1. A failed drain raises its own
// EInOutError, whose report then takes the place of this one.
[[noreturn]] void ReportFault(const Exception& fault, const void* address);

}  // namespace intersect
