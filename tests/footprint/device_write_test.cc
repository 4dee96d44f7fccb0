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

#include "tests/footprint/dialogues.h"
#include "tests/footprint/program_child.h"

namespace intersect::footprint {
namespace {

constexpr std::size_t kBlockSize = 128;

std::string Joined(const std::vector<std::string>& writes) {
  std::string text;
  for (const std::string& write : writes) text += write;
  return text;
}

// Every write but the last carries exactly one block; the last carries the
// rest, at least one byte and at most a block.
void ExpectWholeBlocks(const std::vector<std::string>& writes) {
  ASSERT_FALSE(writes.empty());
  for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
    EXPECT_EQ(writes[i].size(), kBlockSize) << "write " << i << ": " << writes[i];
  }
  EXPECT_GE(writes.back().size(), 1u);
  EXPECT_LE(writes.back().size(), kBlockSize);
  const std::size_t total = Joined(writes).size();
  EXPECT_EQ(writes.size(), (total + kBlockSize - 1) / kBlockSize);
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
    const ChildRun terminal = RunProgramInChild(example.input, Input::kPipe, Output::kTerminal);
    const ChildRun pipe = RunProgramInChild(example.input, Input::kPipe, Output::kPipe);
    ASSERT_EQ(terminal.exitCode, 0);
    const std::vector<std::string>& writes = terminal.recording.writes;
    ASSERT_FALSE(writes.empty());
    for (std::size_t i = 0; i + 1 < writes.size(); ++i) {
      EXPECT_EQ(writes[i].find("\r\n"), writes[i].size() - 2) << "write " << i << ": " << writes[i];
    }
    EXPECT_EQ(writes.back(), kClosingPrompt);
    EXPECT_NE(std::find(writes.begin(), writes.end(), example.resultX), writes.end());
    EXPECT_NE(std::find(writes.begin(), writes.end(), example.resultY), writes.end());
    EXPECT_EQ(Joined(writes), Joined(pipe.recording.writes));
  }
}

TEST_F(DeviceWriteTest, PipeAndFileGetWholeBlocks) {
  const Output outputs[] = {Output::kPipe, Output::kFile};
  for (const WorkedExample& example : WorkedExamples()) {
    for (const Output output : outputs) {
      const ChildRun run = RunProgramInChild(example.input, Input::kPipe, output);
      ASSERT_EQ(run.exitCode, 0);
      ExpectWholeBlocks(run.recording.writes);
      const std::string text = Joined(run.recording.writes);
      EXPECT_NE(text.find(example.resultX + example.resultY), std::string::npos);
      EXPECT_EQ(text.substr(text.size() - sizeof kClosingPrompt + 1), kClosingPrompt);
    }
  }
}

// The built binary, as started by a user, writes the same blocks.
TEST(ProgramDeviceWrites, SocketGetsWholeBlocksFromTheBuiltProgram) {
  for (const WorkedExample& example : WorkedExamples()) {
    const SocketRun run = RunProgramOnSocket(example.input);
    ASSERT_EQ(run.exitCode, 0);
    ExpectWholeBlocks(run.messages);
    EXPECT_NE(Joined(run.messages).find(example.resultX + example.resultY), std::string::npos);
  }
}

}  // namespace
}  // namespace intersect::footprint
