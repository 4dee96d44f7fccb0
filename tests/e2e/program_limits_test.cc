// Failures that the program's surroundings bring about while it runs: a file
// that may grow no further. Each is reported like any other failure, with
// the exact report and exit code 1, and nothing already written is lost.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/dialogue_text.h"
#include "tests/support/program_harness.h"

namespace intersect::e2e {
namespace {

void ExpectReport(const Outcome& outcome, std::string_view kind, std::string_view message) {
  EXPECT_EQ(MaskAddress(outcome.err), ExpectedReport(kind, message));
  EXPECT_EQ(outcome.exitCode, 1);
}

const std::string kSixValues = Answers("1000", "2000", "1080", "2020", "50.25", "60.5");

struct SizeLimit {
  const char* name;
  long bytes;
};

// The file keeps every byte up to its limit, however the block that crossed
// it was cut. A Windows program under wine hears wine's catch-all
// ERROR_GEN_FAILURE, 31, for the write beyond it.
const SizeLimit kSizeLimits[] = {
    {"InsideTheFirstBlock", 100},
    {"AtTheEndOfTheFirstBlock", 128},
    {"InsideTheSecondBlock", 200},
};

class ProgramFileSizeLimit : public testing::TestWithParam<SizeLimit> {};

TEST_P(ProgramFileSizeLimit, TheWriteBeyondItIsReported) {
  const SizeLimit& c = GetParam();
  const std::string dialogue = TextBeforeComputation();
  ASSERT_GT(dialogue.size(), static_cast<std::size_t>(c.bytes));
  const Outcome outcome =
      RunProgram({.input = kSixValues, .out = Output::kFile, .fileSizeLimit = c.bytes});
  EXPECT_EQ(outcome.out, dialogue.substr(0, c.bytes));
  ExpectReport(outcome, "EInOutError", WindowsProgram() ? "I/O error 31." : "I/O error 27.");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramFileSizeLimit, testing::ValuesIn(kSizeLimits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace intersect::e2e
