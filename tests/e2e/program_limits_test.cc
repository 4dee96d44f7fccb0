// Failures that the program's surroundings bring about while it runs: a file
// that may grow no further, a terminal that hangs up, a socket for input, a
// program file replaced on disk. Each is reported like any other failure,
// with the exact report and exit code 1, and nothing already written is
// lost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/e2e/dialogue_text.h"
#include "tests/e2e/report_checks.h"
#include "tests/support/program_harness.h"

namespace intersect::e2e {
namespace {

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

struct SocketInput {
  const char* name;
  Input in;
  const char* message;         // Linux's number, which the WebAssembly module gives as well
  const char* windowsMessage;  // the Windows program's, under wine
};

// Linux's ECONNRESET 104 and ENOTCONN 107. The Windows program's, under
// wine: ERROR_PIPE_NOT_CONNECTED 233 for a reset connection, and wine's
// catch-all ERROR_GEN_FAILURE 31 for a listening socket.
const SocketInput kSocketInputs[] = {
    {"ConnectionReset", Input::kResetConnection, "I/O error 104.", "I/O error 233."},
    {"ListeningSocket", Input::kListeningSocket, "I/O error 107.", "I/O error 31."},
};

class ProgramSocketInput : public testing::TestWithParam<SocketInput> {};

TEST_P(ProgramSocketInput, TheFailedReadIsReported) {
  const SocketInput& c = GetParam();
  const Outcome outcome = RunProgram({.input = "", .in = c.in});
  EXPECT_EQ(outcome.out, TextBeforeValue(1));
  ExpectReport(outcome, "EInOutError", WindowsProgram() ? c.windowsMessage : c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramSocketInput, testing::ValuesIn(kSocketInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal handed to the program, not the one that controls its session,
// hangs up while the program waits for a value: Linux fails the read with
// EIO, the system's error 5, which is no denied access.
TEST(ProgramTerminal, AHungUpTerminalIsAFailedRead) {
  if (WindowsProgram()) GTEST_SKIP() << kNoTerminalUnderWine;
  TerminalSession session({.controlling = false});
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(1))) << "screen: " << session.Screen();
  session.HangUp();
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.out, TextBeforeValue(1));
  ExpectReport(outcome, "EInOutError", "I/O error 5.");
}

// A copy of the program under its own file name, in a directory of its own.
class ProgramFileCopy {
 public:
  explicit ProgramFileCopy(const std::string& name) {
    std::filesystem::create_directories(directory_);
    std::filesystem::copy_file(ProgramPath(), path(name),
                               std::filesystem::copy_options::overwrite_existing);
  }
  ~ProgramFileCopy() { std::filesystem::remove_all(directory_); }
  ProgramFileCopy(const ProgramFileCopy&) = delete;
  ProgramFileCopy& operator=(const ProgramFileCopy&) = delete;

  std::string path(const std::string& name) const { return directory_ + "/" + name; }

 private:
  std::string directory_ = testing::TempDir() + "intersect-copy-" + std::to_string(getpid());
};

enum class Replacement { kNone, kDeleted, kReplaced };

struct ReplacedFile {
  const char* name;
  const char* suffix;  // after the program's own file name
  Replacement replacement;
};

// A file named with the system's mark of a deleted one keeps its name,
// deleted or not.
const ReplacedFile kReplacedFiles[] = {
    {"Deleted", "", Replacement::kDeleted},
    {"ReplacedByAnotherFile", "", Replacement::kReplaced},
    {"NamedWithTheMarkOfADeletedFile", " (deleted)", Replacement::kNone},
    {"NamedWithTheMarkAndDeleted", " (deleted)", Replacement::kDeleted},
};

void Replace(const ProgramFileCopy& copy, const std::string& program, Replacement replacement) {
  if (replacement == Replacement::kDeleted) std::filesystem::remove(program);
  if (replacement != Replacement::kReplaced) return;
  const std::string other = copy.path("new version");
  std::filesystem::copy_file(ProgramPath(), other);
  std::filesystem::rename(other, program);
}

class ProgramTerminalReplacedFile : public testing::TestWithParam<ReplacedFile> {};

// The system marks a running program whose file is gone; the report names
// the file all the same, as a new version installed over it leaves it. (The
// WebAssembly module names itself intersect.wasm, whatever its file.)
TEST_P(ProgramTerminalReplacedFile, TheReportNamesTheProgramFile) {
  if (WindowsProgram()) GTEST_SKIP() << kNoTerminalUnderWine;
  const ReplacedFile& c = GetParam();
  const std::string name = ModuleName() + c.suffix;
  const ProgramFileCopy copy(name);
  const std::string program = copy.path(name);
  TerminalSession session({.program = program});
  ASSERT_TRUE(session.WaitFor(TextBeforeValue(1))) << "screen: " << session.Screen();
  Replace(copy, program, c.replacement);
  session.Type("12,5\n");
  const Outcome outcome = session.Finish();
  const std::string module = ModuleName().ends_with(".wasm") ? ModuleName() : name;
  EXPECT_EQ(MaskAddress(outcome.err), "Exception EInOutError in module " + module +
                                          " at XXXXXXXX.\r\nInvalid numeric input.\r\n\r\n");
  EXPECT_EQ(outcome.exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramTerminalReplacedFile, testing::ValuesIn(kReplacedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace intersect::e2e
