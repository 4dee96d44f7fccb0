// Runs the program's own frame, intersect::RunProgram(), in a child process
// of this test, with standard input and output on the devices a user would
// give it, and records what it asked of the heap and of standard output from
// its first statement to its end.
#pragma once

#include <string>
#include <vector>

#include "tests/footprint/recording_hooks.h"

namespace intersect::footprint {

enum class Input { kPipe, kFile };
enum class Output { kPipe, kFile, kTerminal };

struct ChildRun {
  int exitCode = -1;  // -1 when a signal ended the child
  Recording recording;
};

ChildRun RunProgramInChild(const std::string& input, Input in, Output out);

// The same for any `body`; a body that returns ends the child with 0.
ChildRun RunInChild(void (*body)(), const std::string& input, Input in, Output out);

}  // namespace intersect::footprint
