// The error report: three lines on standard error that name the kind of
// fault, where it arose, and what it means.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intersect {

inline constexpr std::size_t kReportCapacity = 1024;

struct ErrorReport {
  std::size_t length;
  char text[kReportCapacity + 1];  // and a terminator
};

// Fills "Exception <kind> in module <module> at <address>.\r\n<message><stop>\r\n",
// cut at 1024 characters. The module is the part of the path after its last
// separator; the address has 8 upper-case hexadecimal digits, more only when
// it needs them; the stop is "." unless the message is empty or ends in one.
//   ("EInOutError", "/usr/bin/intersect", 0x2B3F0, "Invalid numeric input")
//     -> "Exception EInOutError in module intersect at 0002B3F0.\r\n"
//        "Invalid numeric input.\r\n"
void ComposeErrorReport(const char* kindName, const char* modulePath,
                        std::uintptr_t relativeAddress, const char* message, ErrorReport& report);

}  // namespace intersect
