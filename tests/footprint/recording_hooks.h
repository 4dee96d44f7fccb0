// What the program asks of the heap and of standard output, seen from inside
// a child process. This test binary puts its own malloc family and its own
// write in front of the C library's; once a recording is started, every
// allocation and every write to descriptor 1 leaves a record on a pipe, and
// the parent reads the records back after the child has ended.
#pragma once

#include <string>
#include <vector>

namespace intersect::footprint {

// False when a sanitizer owns malloc and write in this build, so that the
// hooks are not there and a recording would see nothing.
bool HooksInPlace();

// From here on, in this process, records go to the pipe end `fd`.
void StartRecording(int fd);

struct Recording {
  int allocations = 0;
  std::vector<std::string> writes;  // the bytes of each write to descriptor 1
};

// Reads every record from the pipe end `fd` until its writer has closed it.
Recording ReadRecording(int fd);

}  // namespace intersect::footprint
