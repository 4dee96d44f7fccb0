#include "tests/footprint/program_child.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program.h"

namespace intersect::footprint {
namespace {

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
}

// A descriptor that reads `input` from its start.
int InputDescriptor(const std::string& input, Input kind) {
  if (kind == Input::kFile) {
    FILE* file = std::tmpfile();
    const int fd = dup(fileno(file));
    std::fclose(file);
    WriteAll(fd, input);
    lseek(fd, 0, SEEK_SET);
    return fd;
  }
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  WriteAll(ends[1], input);  // the dialogue's input fits in the pipe's buffer
  close(ends[1]);
  return ends[0];
}

// The descriptor that the child writes to, and the one the parent keeps open
// until the child has ended (for a pipe and a terminal, so that no write of
// the child fails for want of a reader).
struct OutputEnds {
  int child;
  int parent;
};

OutputEnds OutputDescriptors(Output kind) {
  if (kind == Output::kFile) {
    FILE* file = std::tmpfile();
    const int fd = dup(fileno(file));
    std::fclose(file);
    return {fd, -1};
  }
  if (kind == Output::kTerminal) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) std::abort();
    return {slave, master};
  }
  int ends[2];
  if (pipe(ends) != 0) std::abort();
  return {ends[1], ends[0]};
}

[[noreturn]] void RunBody(void (*body)(), int in, int out, int record) {
  dup2(in, STDIN_FILENO);
  dup2(out, STDOUT_FILENO);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, STDERR_FILENO);
  StartRecording(record);
  body();
  _exit(0);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildRun RunProgramInChild(const std::string& input, Input in, Output out) {
  return RunInChild(RunProgram, input, in, out);
}

ChildRun RunInChild(void (*body)(), const std::string& input, Input in, Output out) {
  const int inputFd = InputDescriptor(input, in);
  const OutputEnds output = OutputDescriptors(out);
  int record[2];
  if (pipe(record) != 0) std::abort();
  const pid_t child = fork();
  if (child == 0) {
    close(record[0]);
    RunBody(body, inputFd, output.child, record[1]);
  }
  close(record[1]);
  close(inputFd);
  close(output.child);
  ChildRun run;
  // The records are read while the child runs, so that it never waits on a
  // full pipe; the dialogue's output stays far below what a pipe or a
  // terminal holds.
  run.recording = ReadRecording(record[0]);
  close(record[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (output.parent >= 0) close(output.parent);
  run.exitCode = ExitCodeOf(status);
  return run;
}

}  // namespace intersect::footprint
