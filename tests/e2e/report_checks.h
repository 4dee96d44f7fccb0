// What the end-to-end suites check of a run that ends in an error report,
// and why some of their cases cannot run under wine.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/program_harness.h"

namespace intersect::e2e {

// The run ended with the report of a fault of `kind` with `message`, its
// address masked, and the exit code 1.
inline void ExpectReport(const Outcome& outcome, std::string_view kind, std::string_view message) {
  EXPECT_EQ(MaskAddress(outcome.err), ExpectedReport(kind, message));
  EXPECT_EQ(outcome.exitCode, 1);
}

// Under wine a Windows program meets wine's console, not the terminal: it
// repaints the screen with escape sequences of its own and drops trailing
// blanks, so no byte-exact terminal test can hold there.
inline constexpr const char* kNoTerminalUnderWine = "wine's console is not the terminal";

}  // namespace intersect::e2e
