// Every fault the program can meet, as a user meets it: what reached
// standard output before it, the exact report on standard error (the address
// masked), exit code 1. The cases in the suites whose names start with
// ProgramTrap end in an x87 trap.
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "platform/caller_place.h"
#include "tests/e2e/dialogue_text.h"
#include "tests/e2e/report_checks.h"
#include "tests/support/program_harness.h"

namespace intersect::e2e {
namespace {

constexpr const char* kInvalidOp = "Invalid floating point operation.";
constexpr const char* kZeroDivide = "Floating point division by zero.";
constexpr const char* kOverflow = "Floating point overflow.";

struct ComputationFault {
  const char* name;
  std::string input;
  const char* kind;
  const char* message;
};

const ComputationFault kComputationFaults[] = {
    {"AEqualsB", Answers("5", "5", "5", "5", "1", "1"), "EInvalidOp", kInvalidOp},
    {"ZeroLength", Answers("0", "0", "100", "0", "50", "0"), "EZeroDivide", kZeroDivide},
    {"PointOnBIsZeroByZero", Answers("0", "0", "100", "0", "100", "0"), "EInvalidOp", kInvalidOp},
    {"PointOnAIsZeroByZero", Answers("0", "0", "100", "0", "0", "100"), "EInvalidOp", kInvalidOp},
    {"ImpossibleTriangle", Answers("0", "0", "100", "0", "30", "40"), "EInvalidOp", kInvalidOp},
    {"CosineRoundedBeyondOne", Answers("0", "0", "7.9", "0", "2.9", "5"), "EInvalidOp", kInvalidOp},
    {"DifferenceBeyondDouble", Answers("-1e308", "0", "1e308", "0", "1", "1"), "EOverflow",
     kOverflow},
    {"InfiniteValue", Answers("1e5120", "0", "0", "0", "1", "1"), "EInvalidOp", kInvalidOp},
    {"EndOfInputGivesZeros", "", "EInvalidOp", kInvalidOp},
};

class ProgramTrapInComputation : public testing::TestWithParam<ComputationFault> {};

// Before a fault of the computation the user has seen every prompt and one
// empty line.
TEST_P(ProgramTrapInComputation, ReportsAfterTheLastPrompt) {
  const ComputationFault& c = GetParam();
  const Outcome outcome = RunProgram({.input = c.input});
  EXPECT_EQ(outcome.out, TextBeforeComputation());
  ExpectReport(outcome, c.kind, c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramTrapInComputation, testing::ValuesIn(kComputationFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFault, InvalidTokenStopsAfterItsLine) {
  const Outcome outcome = RunProgram({.input = "12,5 and more\n2000\n"});
  EXPECT_EQ(outcome.out, TextBeforeValue(1));
  ExpectReport(outcome, "EInOutError", "Invalid numeric input.");
}

TEST(ProgramTrap, ValueBeyondDoubleTrapsAtItsStore) {
  const Outcome outcome = RunProgram({.input = "1e400\n2000\n"});
  EXPECT_EQ(outcome.out, TextBeforeValue(1));
  ExpectReport(outcome, "EOverflow", kOverflow);
}

TEST(ProgramTrap, ValueBeyondExtendedTrapsWhileReading) {
  const Outcome outcome = RunProgram({.input = "1000\n1e5119\n"});
  EXPECT_EQ(outcome.out, TextBeforeValue(2));
  ExpectReport(outcome, "EOverflow", kOverflow);
}

TEST(ProgramFault, FaultAtFourthValueLeavesEveryPromptInTheFile) {
  const Outcome outcome = RunProgram({.input = "1000\n2000\n1080\nx\n", .out = Output::kFile});
  EXPECT_EQ(outcome.out, TextBeforeValue(4));
  ExpectReport(outcome, "EInOutError", "Invalid numeric input.");
}

struct DeviceFault {
  const char* name;
  Run run;
  std::string out;
  const char* message;         // with Linux's error number
  const char* windowsMessage;  // with the Windows program's, under wine
};

// Linux's error numbers: EISDIR 21, ENOSPC 28, EPIPE 32, EFBIG 27 for a file
// beyond its size limit. The Windows program's, under wine: reading a
// directory handle is ERROR_INVALID_FUNCTION 1; /dev/full is a device whose
// disk is full, ERROR_DISK_FULL 112; a pipe whose reader has gone is
// ERROR_PIPE_NOT_CONNECTED 233 (Windows itself says ERROR_NO_DATA 232); a file
// beyond its size limit is wine's catch-all ERROR_GEN_FAILURE 31.
const DeviceFault kDeviceFaults[] = {
    {"StandardOutputFull",
     {.input = "1\n", .out = Output::kFull},
     "",
     "I/O error 28.",
     "I/O error 112."},
    {"ReaderOfOutputGone",
     {.input = "1\n", .out = Output::kReaderGone},
     "",
     "I/O error 32.",
     "I/O error 233."},
    // The reading fault's report would say "Invalid numeric input", but the
    // drain before it fails, and the report of that failure takes its place.
    {"FailedDrainReplacesTheReport",
     {.input = "12,5\n", .out = Output::kFile, .fileSizeLimit = 0},
     "",
     "I/O error 27.",
     "I/O error 31."},
};

// A standard stream closed, or a directory for input: a suite of their own,
// since a host may settle these before the program runs (tests/labels.cmake).
const DeviceFault kOddStreamFaults[] = {
    {"StandardInputClosed",
     {.input = "", .in = Input::kClosed},
     TextBeforeValue(1),
     "I/O error 104.",
     "I/O error 104."},
    {"StandardOutputClosed",
     {.input = "1\n", .out = Output::kClosed},
     "",
     "I/O error 105.",
     "I/O error 105."},
    {"DirectoryAsInput",
     {.input = "", .in = Input::kDirectory},
     TextBeforeValue(1),
     "I/O error 21.",
     "I/O error 1."},
};

void ExpectDeviceFault(const DeviceFault& c) {
  const Outcome outcome = RunProgram(c.run);
  EXPECT_EQ(outcome.out, c.out);
  ExpectReport(outcome, "EInOutError", WindowsProgram() ? c.windowsMessage : c.message);
}

class ProgramDeviceFault : public testing::TestWithParam<DeviceFault> {};

TEST_P(ProgramDeviceFault, ReportsTheErrorNumber) { ExpectDeviceFault(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, ProgramDeviceFault, testing::ValuesIn(kDeviceFaults),
                         [](const auto& info) { return std::string(info.param.name); });

class ProgramOddStreamFault : public testing::TestWithParam<DeviceFault> {};

TEST_P(ProgramOddStreamFault, ReportsTheErrorNumber) { ExpectDeviceFault(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Cases, ProgramOddStreamFault, testing::ValuesIn(kOddStreamFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFault, ReportAddressHasEightUpperCaseHexDigits) {
  const Outcome outcome = RunProgram({.input = "12,5\n"});
  EXPECT_TRUE(std::regex_search(outcome.err, std::regex(" at [0-9A-F]{8}\\.\r\n"))) << outcome.err;
}

// Where the program file's code lies, counted from its first loaded
// segment, the one the report's addresses count from.
struct CodeRange {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
};

template <typename Header, typename Segment>
CodeRange ExecutableSegment(const std::string& image) {
  Header header;
  std::memcpy(&header, image.data(), sizeof header);
  std::uint64_t base = 0;
  bool seenLoad = false;
  CodeRange code;
  for (int i = 0; i < header.e_phnum; ++i) {
    Segment segment;
    const std::size_t at = header.e_phoff + static_cast<std::size_t>(i) * header.e_phentsize;
    if (at + sizeof segment > image.size()) break;
    std::memcpy(&segment, image.data() + at, sizeof segment);
    if (segment.p_type != PT_LOAD) continue;
    if (!seenLoad) base = segment.p_vaddr;
    seenLoad = true;
    if ((segment.p_flags & PF_X) != 0) {
      code = {segment.p_vaddr - base, segment.p_vaddr - base + segment.p_memsz};
    }
  }
  return code;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool IsWebAssemblyModule(const std::string& path) {
  return FileText(path).compare(0, 4, std::string("\0asm", 4)) == 0;
}

// A little-endian field of a PE file at `at`, or 0 beyond its end.
template <typename Unsigned>
Unsigned PeField(const std::string& image, std::size_t at) {
  Unsigned value = 0;
  if (at + sizeof value <= image.size()) std::memcpy(&value, image.data() + at, sizeof value);
  return value;
}

// A PE file's executable sections, as offsets from the image base, which is
// where Windows loads the module and what the report counts from.
CodeRange PeExecutableSections(const std::string& image) {
  constexpr std::uint32_t kExecutable = 0x20000000;  // IMAGE_SCN_MEM_EXECUTE
  const auto header = PeField<std::uint32_t>(image, 0x3C);
  if (header + 4 > image.size() || image.compare(header, 4, std::string("PE\0\0", 4)) != 0) {
    return {};
  }
  const auto sections = PeField<std::uint16_t>(image, header + 6);
  const auto optionalHeader = PeField<std::uint16_t>(image, header + 20);
  CodeRange code;
  for (int i = 0; i < sections; ++i) {
    const std::size_t at = header + 24 + optionalHeader + static_cast<std::size_t>(i) * 40;
    if ((PeField<std::uint32_t>(image, at + 36) & kExecutable) == 0) continue;
    const auto begin = PeField<std::uint32_t>(image, at + 12);
    const auto end = begin + PeField<std::uint32_t>(image, at + 8);
    code = code.begin < code.end ? CodeRange{std::min<std::uint64_t>(code.begin, begin),
                                             std::max<std::uint64_t>(code.end, end)}
                                 : CodeRange{begin, end};
  }
  return code;
}

// The ELF file of either class, the 32-bit x86 programs' too, or the
// Windows program.
CodeRange ExecutableSegmentOf(const std::string& path) {
  const std::string image = FileText(path);
  if (image.compare(0, 2, "MZ") == 0) return PeExecutableSections(image);
  if (image.size() < EI_NIDENT || image.compare(0, SELFMAG, ELFMAG) != 0) return {};
  return image[EI_CLASS] == ELFCLASS64 ? ExecutableSegment<Elf64_Ehdr, Elf64_Phdr>(image)
                                       : ExecutableSegment<Elf32_Ehdr, Elf32_Phdr>(image);
}

// The address is an offset into the program file's own code: two runs give
// the same one, and it lies in the executable segment counted from the
// first loaded one (in a Windows program, in its executable sections
// counted from the image base). An absolute address fails here even where
// the system loads the program at the same place each run, as it does a
// static program that is not position-independent. The WebAssembly module
// names places by source line instead (below).
void ExpectTheSameAddressInTheCode(const std::string& input) {
  const Outcome first = RunProgram({.input = input});
  const Outcome second = RunProgram({.input = input});
  EXPECT_EQ(first.err, second.err);
  if (IsWebAssemblyModule(ProgramPath())) return;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(first.err, match, std::regex(" at ([0-9A-F]{8})\\."))) << first.err;
  const std::uint64_t address = std::stoull(match[1].str(), nullptr, 16);
  const CodeRange code = ExecutableSegmentOf(ProgramPath());
  ASSERT_LT(code.begin, code.end) << "no executable segment in " << ProgramPath();
  EXPECT_GE(address, code.begin);
  EXPECT_LT(address, code.end);
}

TEST(ProgramFault, ReportAddressIsRelativeToTheModule) { ExpectTheSameAddressInTheCode("12,5\n"); }

// The place of a trap, too, wherever the system keeps the unit's record of
// the instruction that raised it, and where it keeps none.
TEST(ProgramTrap, ReportAddressIsRelativeToTheModule) {
  ExpectTheSameAddressInTheCode(Answers("5", "5", "5", "5", "1", "1"));
}

// The line of the program's source that a place of the WebAssembly module
// names: its first four digits number the file, its last four are the line.
std::string SourceLineOfModulePlace(const std::string& digits) {
  const int file = std::stoi(digits.substr(0, 4));
  const int line = std::stoi(digits.substr(4));
  if (file < 1 || file > static_cast<int>(std::size(platform::kPlaceSources))) return {};
  std::ifstream source(std::string(INTERSECT_SOURCE_DIR "/") +
                       std::string(platform::kPlaceSources[file - 1]));
  std::string text;
  for (int i = 0; i < line && std::getline(source, text); ++i) {
  }
  return source ? text : std::string();
}

// In the module a place is the source line of the statement or operation
// where the fault arose, fixed when the module was built: the same under
// any host, and readable without a map.
TEST(ProgramFault, ModuleReportNamesTheSourceLineOfTheFault) {
  if (!IsWebAssemblyModule(ProgramPath())) GTEST_SKIP() << "not the WebAssembly module";
  const struct {
    const char* input;
    const char* code;
  } cases[] = {
      {"12,5\n", "CheckIoError("},                                // the examination after a read
      {"0\n0\n100\n0\n50\n0\n", "Delivered(soft::Divide("},       // a zero length
      {"1e400\n", "TrapIfRaised(stored)"},                        // the store into a double
      {"0\n0\n100\n0\n30\n40\n", "Delivered(soft::SquareRoot("},  // no triangle
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunProgram({.input = c.input});
    std::smatch match;
    ASSERT_TRUE(std::regex_search(outcome.err, match, std::regex(" at ([0-9]{8})\\.")))
        << outcome.err;
    EXPECT_NE(SourceLineOfModulePlace(match[1].str()).find(c.code), std::string::npos)
        << c.input << " names " << match[1].str();
  }
}

TEST(ProgramFault, ReportThatCannotBeWrittenIsDroppedWithExitCodeOne) {
  const Outcome outcome = RunProgram({.input = "12,5\n", .errorClosed = true});
  EXPECT_EQ(outcome.out, TextBeforeValue(1));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exitCode, 1);
}

// The module is the program file itself, whatever link started it.
TEST(ProgramFault, ReportNamesTheProgramFileNotTheLink) {
  if (WindowsProgram()) GTEST_SKIP() << "Windows names a program by the path that started it";
  const std::string link = ::testing::TempDir() + "surveyor-link";
  unlink(link.c_str());
  ASSERT_EQ(symlink(ProgramPath().c_str(), link.c_str()), 0);
  const Outcome outcome = RunProgram({.input = "12,5\n", .program = link});
  unlink(link.c_str());
  ExpectReport(outcome, "EInOutError", "Invalid numeric input.");
}

}  // namespace
}  // namespace intersect::e2e
