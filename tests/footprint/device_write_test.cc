// Standard output calls its device once per line on a terminal, and once per
// 128 bytes on a file, a pipe or a socket, with the rest when the program
// ends. The writes are seen two ways: inside a child that runs the program's
// own frame, where this binary's write hook records each call, and outside
// the built program, whose standard output is a SOCK_SEQPACKET socket that
// keeps each write as one message.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "tests/footprint/program_child.h"
#include "tests/support/program_harness.h"
#include "tests/support/worked_examples.h"

namespace intersect::footprint {
namespace {

using support::WorkedExample;
using support::WorkedExamples;

constexpr std::size_t kBlockSize = 128;
constexpr char kClosingPrompt[] = "*Press Enter to exit*";

std::string Joined(const std::vector<std::string>& writes) {
  std::string text;
  for (const std::string& write : writes) text += write;
  return text;
}

// Every write but the last carries exactly one block; the last carries the
// rest, at least one byte and at most a block.
void ExpectWholeBlocks(const std::vector<std::size_t>& sizes) {
  ASSERT_FALSE(sizes.empty());
  std::size_t total = 0;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    if (i + 1 < sizes.size()) {
      EXPECT_EQ(sizes[i], kBlockSize) << "write " << i;
    }
    total += sizes[i];
  }
  EXPECT_GE(sizes.back(), 1u);
  EXPECT_LE(sizes.back(), kBlockSize);
  EXPECT_EQ(sizes.size(), (total + kBlockSize - 1) / kBlockSize);
}

std::vector<std::size_t> Sizes(const std::vector<std::string>& writes) {
  std::vector<std::size_t> sizes;
  for (const std::string& write : writes) sizes.push_back(write.size());
  return sizes;
}

class DeviceWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HooksInPlace()) GTEST_SKIP() << "a sanitizer owns write in this build";
  }
};

// Each line reaches the terminal in its own write, the closing prompt in one
// more, and the dialogue is the same text as on any other device.
TEST_F(DeviceWriteTest, TerminalGetsOneWritePerLine) {
  for (const WorkedExample& example : WorkedExamples()) {
    const ChildRun terminal = RunProgramInChild(example.Input(), Input::kPipe, Output::kTerminal);
    const ChildRun pipe = RunProgramInChild(example.Input(), Input::kPipe, Output::kPipe);
    ASSERT_EQ(terminal.exitCode, 0);
    const std::vector<std::string>& writes = terminal.recording.writes;
    ASSERT_FALSE(writes.empty());
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
      EXPECT_EQ(writes[i].find("\r\n"), writes[i].size() - 2) << "write " << i << ": " << writes[i];
    }
    EXPECT_EQ(writes.back(), kClosingPrompt);
    EXPECT_NE(std::find(writes.begin(), writes.end(), example.xLine + "\r\n"), writes.end());
    EXPECT_NE(std::find(writes.begin(), writes.end(), example.yLine + "\r\n"), writes.end());
    EXPECT_EQ(Joined(writes), Joined(pipe.recording.writes));
  }
}

TEST_F(DeviceWriteTest, PipeAndFileGetWholeBlocks) {
  const Output outputs[] = {Output::kPipe, Output::kFile};
  for (const WorkedExample& example : WorkedExamples()) {
    for (const Output output : outputs) {
      const ChildRun run = RunProgramInChild(example.Input(), Input::kPipe, output);
      ASSERT_EQ(run.exitCode, 0);
      ExpectWholeBlocks(Sizes(run.recording.writes));
      const std::string text = Joined(run.recording.writes);
      EXPECT_NE(text.find(example.xLine + "\r\n" + example.yLine + "\r\n"), std::string::npos);
      EXPECT_EQ(text.substr(text.size() - sizeof kClosingPrompt + 1), kClosingPrompt);
    }
  }
}

// The built binary, as started by a user, writes the same blocks.
TEST(ProgramDeviceWrites, SocketGetsWholeBlocksFromTheBuiltProgram) {
  for (const WorkedExample& example : WorkedExamples()) {
    const e2e::Outcome run =
        e2e::RunProgram({.input = example.Input(), .out = e2e::Output::kSeqPacket});
    ASSERT_EQ(run.exitCode, 0);
    ExpectWholeBlocks(run.writes);
    EXPECT_NE(run.out.find(example.xLine + "\r\n" + example.yLine + "\r\n"), std::string::npos);
  }
}

}  // namespace
}  // namespace intersect::footprint
