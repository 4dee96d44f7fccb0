/*
 * Compares composed fault reports with their exact text: the line naming kind, module and address,
 * then the message line. The cases go through one helper, except the length limit, which is
 * checked on the report itself.
 */
#include "fault/error_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace intersect {
namespace {

std::string Compose(const char* kind, const char* path, std::uintptr_t address,
                    const char* message) {
  // The string is built from the stored length, so a wrong length fails the comparison as surely
  // as wrong text.
  ErrorReport report;
  ComposeErrorReport(kind, path, address, message, report);
  return std::string(report.text, report.length);
}

// Short addresses are padded with zeros to eight digits: 0xD0A8 becomes 0000D0A8.
TEST(ErrorReportTest, NamesKindModuleAndAddress) {
  EXPECT_EQ(Compose("EInOutError", "/usr/bin/intersect", 0x2B3F0, "Invalid numeric input"),
            "Exception EInOutError in module intersect at 0002B3F0.\r\n"
            "Invalid numeric input.\r\n");
  EXPECT_EQ(Compose("EZeroDivide", "intersect", 0xD0A8, "Floating point division by zero"),
            "Exception EZeroDivide in module intersect at 0000D0A8.\r\n"
            "Floating point division by zero.\r\n");
}

TEST(ErrorReportTest, FullStopOnlyWhereMissing) {
  EXPECT_EQ(Compose("E", "m", 0, "I/O error 112"),
            "Exception E in module m at 00000000.\r\nI/O error 112.\r\n");
  EXPECT_EQ(Compose("E", "m", 0, "Done."), "Exception E in module m at 00000000.\r\nDone.\r\n");
  // An empty message gets no full stop, but its line end stays.
  EXPECT_EQ(Compose("E", "m", 0, ""), "Exception E in module m at 00000000.\r\n\r\n");
}

TEST(ErrorReportTest, ModuleIsTheFileNameWithoutItsDirectory) {
  // The 45 characters stop after six of the address's eight digits.
  EXPECT_EQ(Compose("E", "/a/b.c/intersect.bin", 1, "m").substr(0, 45),
            "Exception E in module intersect.bin at 000000");
}

TEST(ErrorReportTest, WideAddressKeepsEveryDigit) {
  if (sizeof(std::uintptr_t) < 8) GTEST_SKIP() << "a 32-bit address has at most 8 digits";
  // Ten digits come out whole, so eight is a minimum width.
  EXPECT_EQ(Compose("E", "m", static_cast<std::uintptr_t>(0x123456789AULL), "x"),
            "Exception E in module m at 123456789A.\r\nx.\r\n");
}

TEST(ErrorReportTest, CutAt1024Characters) {
  const std::string longMessage(2000, 'a');
  ErrorReport report;
  // The first line takes 38 characters, so 2000 more must overrun the limit.
  ComposeErrorReport("E", "m", 0, longMessage.c_str(), report);
  EXPECT_EQ(report.length, 1024u);
}

}  // namespace
}  // namespace intersect
