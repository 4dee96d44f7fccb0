// After start-up the dialogue takes nothing from the heap on any path that
// ends normally: its buffers are fixed, and a fault is plain data. Each case
// runs the program's own frame in a child, with the devices a user would
// give it, and counts every call of the malloc family from its first
// statement to its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/footprint/program_child.h"
#include "tests/support/worked_examples.h"

namespace intersect::footprint {
namespace {

using support::WorkedExample;
using support::WorkedExamples;

std::string Joined(const Recording& recording) {
  std::string text;
  for (const std::string& write : recording.writes) text += write;
  return text;
}

class AllocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HooksInPlace()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
  }
};

// Where the blocks of the control go, so that no allocation is optimised away.
void* volatile escaped = nullptr;

// The count is not vacuous: allocations from the C++ library and from inside
// the C library both reach the hooks in a child.
TEST_F(AllocationTest, HooksSeeAllocationsOfTheLibraries) {
  const ChildRun run = RunInChild(
      [] {
        escaped = ::operator new(16);
        ::operator delete(escaped);
        escaped = strdup("x");
        std::free(escaped);
      },
      "", Input::kPipe, Output::kPipe);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.recording.allocations, 2);
}

TEST_F(AllocationTest, WorkedExamplesThroughPipesAllocateNothing) {
  for (const WorkedExample& example : WorkedExamples()) {
    const ChildRun run = RunProgramInChild(example.Input(), Input::kPipe, Output::kPipe);
    EXPECT_EQ(run.exitCode, 0) << example.Input();
    EXPECT_EQ(run.recording.allocations, 0) << example.Input();
    EXPECT_NE(Joined(run.recording).find(example.xLine + "\r\n" + example.yLine + "\r\n"),
              std::string::npos)
        << example.Input();
  }
}

struct DeviceCase {
  const char* name;
  Input in;
  Output out;
};

TEST_F(AllocationTest, EveryKindOfDeviceAllocatesNothing) {
  const DeviceCase cases[] = {
      {"terminal output", Input::kPipe, Output::kTerminal},
      {"file output", Input::kPipe, Output::kFile},
      {"file input", Input::kFile, Output::kPipe},
      {"file input, terminal output", Input::kFile, Output::kTerminal},
  };
  const WorkedExample& example = WorkedExamples()[1];
  for (const DeviceCase& device : cases) {
    const ChildRun run = RunProgramInChild(example.Input(), device.in, device.out);
    EXPECT_EQ(run.exitCode, 0) << device.name;
    EXPECT_EQ(run.recording.allocations, 0) << device.name;
    EXPECT_NE(Joined(run.recording).find(example.yLine + "\r\n"), std::string::npos) << device.name;
  }
}

struct TypingCase {
  const char* name;
  std::string input;
};

// The ways of typing the same six values that still end with exit code 0.
TEST_F(AllocationTest, EveryWayOfTypingAllocatesNothing) {
  const TypingCase cases[] = {
      {"line ends CR LF", "5231.25\r\n4187.5\r\n5100.75\r\n4290.25\r\n95.5\r\n120.25\r\n\r\n"},
      {"text after each value",
       "5231.25 a\n4187.5\t7\n5100.75 x y\n4290.25 ,\n95.5 1e\n120.25 -\nanything\n"},
      {"blank lines before values",
       "\n\n  5231.25\n\t\n4187.5\n\n\n5100.75\n4290.25\n95.5\n120.25\n\n"},
      {"a line of 300 bytes", std::string(293, ' ') + "5231.25\n4187.5\n5100.75\n4290.25\n95.5\n"
                                                      "120.25\n\n"},
      {"other spellings", "+5231.250\n4.1875e3\n5100.75E0\n429025e-2\n.955E+2\n120.2500\n\n"},
      {"no final Enter", "5231.25\n4187.5\n5100.75\n4290.25\n95.5\n120.25\n"},
      {"last value without a line end", "5231.25\n4187.5\n5100.75\n4290.25\n95.5\n120.25"},
      {"text after the final Enter", "5231.25\n4187.5\n5100.75\n4290.25\n95.5\n120.25\n\n7\n"},
  };
  for (const TypingCase& typing : cases) {
    const ChildRun run = RunProgramInChild(typing.input, Input::kPipe, Output::kPipe);
    EXPECT_EQ(run.exitCode, 0) << typing.name;
    EXPECT_EQ(run.recording.allocations, 0) << typing.name;
    EXPECT_NE(Joined(run.recording).find("X = 5220.745m\r\nY = 4282.420m\r\n"), std::string::npos)
        << typing.name;
  }
}

}  // namespace
}  // namespace intersect::footprint
