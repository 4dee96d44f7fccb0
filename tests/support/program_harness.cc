#include "tests/support/program_harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace intersect::e2e {
namespace {

// A run that hangs is a failure, not a stuck CI: every wait has this bound.
constexpr int kPatienceMs = 60'000;

// Wine cannot start a program without a standard handle: it gives a closed
// descriptor 0 or 1 a handle to the current directory. A Windows starter
// beside the program does it instead.
std::vector<std::string> Starter(const Run& run) {
  if (!WindowsProgram() || (run.in != Input::kClosed && run.out != Output::kClosed)) return {};
  const std::string path = ProgramPath();
  return {path.substr(0, path.find_last_of('/') + 1) + "start_without_handle.exe",
          run.in == Input::kClosed ? "input" : "output"};
}

// The command put in front of the program, or null.
const char* Launcher() {
  const char* launcher = std::getenv("INTERSECT_LAUNCHER");
  return launcher != nullptr && *launcher != '\0' ? launcher : nullptr;
}

std::vector<std::string> CommandLine(const std::vector<std::string>& arguments,
                                     const std::string& program = {},
                                     const std::vector<std::string>& starter = {}) {
  std::vector<std::string> words;
  if (const char* launcher = Launcher()) {
    std::istringstream split(launcher);
    for (std::string word; split >> word;) words.push_back(word);
  }
  words.insert(words.end(), starter.begin(), starter.end());
  words.push_back(program.empty() ? ProgramPath() : program);
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

[[noreturn]] void Exec(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

std::string TemporaryPath(const char* stem) {
  std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                     "/intersect-" + stem + "-XXXXXX";
  const int fd = mkstemp(path.data());
  Check(fd >= 0, "mkstemp");
  close(fd);
  return path;
}

std::string ReadFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY);
  Check(fd >= 0, "open");
  char buffer[4096];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(fd);
  return text;
}

void WriteFile(const std::string& path, std::string_view text) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
  Check(fd >= 0, "open");
  Check(write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()), "write");
  close(fd);
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void Decode(int status, Outcome& outcome) {
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
}

// Descriptors the child ends up with, prepared by the parent.
struct Plumbing {
  int stdinFd = -1;       // child's 0, or -1 to close it
  int stdoutFd = -1;      // child's 1, or -1 to close it
  int stderrFd = -1;      // child's 2
  int feed = -1;          // parent's end of the input pipe
  int drain = -1;         // parent's end of the output pipe or socket
  int errors = -1;        // parent's end of the error pipe
  std::string inputPath;  // input or output files to remove afterwards
  std::string outputPath;
};

// The kernel resets a stream socket's connection when its peer closes with
// data still unread: the peer is given a byte it never reads.
int ResetConnection() {
  int fds[2];
  Check(socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0, "socketpair");
  Check(write(fds[1], "x", 1) == 1, "write to socket");
  close(fds[0]);
  return fds[1];
}

// A TCP socket listening on the loopback: a read there has no connection to
// read from. (A Unix socket answers EINVAL instead.)
int ListeningSocket() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  Check(fd >= 0, "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Check(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0, "bind");
  Check(listen(fd, 1) == 0, "listen");
  return fd;
}

void PrepareInput(const Run& run, Plumbing& p) {
  switch (run.in) {
    case Input::kPipe: {
      int fds[2];
      Check(pipe(fds) == 0, "pipe");
      p.stdinFd = fds[0];
      p.feed = fds[1];
      break;
    }
    case Input::kFile:
      p.inputPath = TemporaryPath("input");
      WriteFile(p.inputPath, run.input);
      p.stdinFd = open(p.inputPath.c_str(), O_RDONLY);
      break;
    case Input::kClosed: break;
    case Input::kDirectory: p.stdinFd = open("/", O_RDONLY | O_DIRECTORY); break;
    case Input::kResetConnection: p.stdinFd = ResetConnection(); break;
    case Input::kListeningSocket: p.stdinFd = ListeningSocket(); break;
  }
}

void PrepareOutput(const Run& run, Plumbing& p) {
  int fds[2];
  switch (run.out) {
    case Output::kPipe:
      Check(pipe(fds) == 0, "pipe");
      p.stdoutFd = fds[1];
      p.drain = fds[0];
      break;
    case Output::kReaderGone:
      Check(pipe(fds) == 0, "pipe");
      close(fds[0]);
      p.stdoutFd = fds[1];
      break;
    case Output::kSeqPacket:
      Check(socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds) == 0, "socketpair");
      p.stdoutFd = fds[1];
      p.drain = fds[0];
      break;
    case Output::kFile:
      p.outputPath = TemporaryPath("output");
      p.stdoutFd = open(p.outputPath.c_str(), O_WRONLY | O_TRUNC);
      break;
    case Output::kClosed: break;
    case Output::kFull: p.stdoutFd = open("/dev/full", O_WRONLY); break;
  }
  Check(pipe(fds) == 0, "pipe");
  p.stderrFd = fds[1];
  p.errors = fds[0];
}

[[noreturn]] void StartChild(const Run& run, const Plumbing& p) {
  // Descriptors are moved out of the way first, so that one dup2 cannot
  // overwrite another that is still to be placed.
  const int in = p.stdinFd < 0 ? -1 : fcntl(p.stdinFd, F_DUPFD_CLOEXEC, 10);
  const int out = p.stdoutFd < 0 ? -1 : fcntl(p.stdoutFd, F_DUPFD_CLOEXEC, 10);
  const int err = fcntl(p.stderrFd, F_DUPFD_CLOEXEC, 10);
  in < 0 ? close(0) : dup2(in, 0);
  out < 0 ? close(1) : dup2(out, 1);
  run.errorClosed ? close(2) : dup2(err, 2);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  // The signals of a failed write as a shell leaves them, whatever this
  // process does with them: the program itself must settle what a write to
  // a pipe without a reader, or beyond the size limit, does. A launcher is
  // spared the limit's signal: valgrind writes files of its own before the
  // program runs, and wine stands in for Windows, which has no such signal.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, Launcher() == nullptr ? SIG_DFL : SIG_IGN);
  if (run.fileSizeLimit >= 0) {
    const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                       static_cast<rlim_t>(run.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  Exec(CommandLine(run.arguments, run.program, Starter(run)));
}

// Feeds the input and collects both outputs until the program closes them.
void Exchange(Plumbing& p, std::string_view input, Output kind, Outcome& outcome) {
  if (p.feed >= 0) SetNonBlocking(p.feed);
  std::size_t fed = 0;
  if (p.feed >= 0 && input.empty()) close(std::exchange(p.feed, -1));
  while (p.drain >= 0 || p.errors >= 0) {
    pollfd fds[3] = {{p.drain, POLLIN, 0}, {p.errors, POLLIN, 0}, {p.feed, POLLOUT, 0}};
    Check(poll(fds, 3, kPatienceMs) > 0, "program did not finish in time (poll)");
    if (fds[2].revents != 0) {
      const ssize_t n = write(p.feed, input.data() + fed, input.size() - fed);
      if (n > 0) fed += n;
      if (n < 0 || fed == input.size()) close(std::exchange(p.feed, -1));
    }
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      int& fd = i == 0 ? p.drain : p.errors;
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(std::exchange(fd, -1));
        continue;
      }
      (i == 0 ? outcome.out : outcome.err).append(buffer, n);
      if (i == 0 && kind == Output::kSeqPacket) outcome.writes.push_back(n);
    }
  }
  if (p.feed >= 0) close(std::exchange(p.feed, -1));
}

}  // namespace

std::string ProgramPath() {
  const char* path = std::getenv("INTERSECT_BINARY");
  return path != nullptr && *path != '\0' ? path : INTERSECT_PROGRAM_PATH;
}

Outcome RunProgram(const Run& run) {
  signal(SIGPIPE, SIG_IGN);  // the program may stop reading before its input ends
  Plumbing p;
  PrepareInput(run, p);
  PrepareOutput(run, p);
  const pid_t pid = fork();
  Check(pid >= 0, "fork");
  if (pid == 0) StartChild(run, p);
  for (int fd : {p.stdinFd, p.stdoutFd, p.stderrFd}) {
    if (fd >= 0) close(fd);
  }
  Outcome outcome;
  Exchange(p, run.input, run.out, outcome);
  int status = 0;
  Check(waitpid(pid, &status, 0) == pid, "waitpid");
  Decode(status, outcome);
  if (!p.outputPath.empty()) outcome.out = ReadFile(p.outputPath);
  for (const std::string& path : {p.inputPath, p.outputPath}) {
    if (!path.empty()) unlink(path.c_str());
  }
  return outcome;
}

std::string ModuleName() {
  const std::string path = ProgramPath();
  return path.substr(path.find_last_of('/') + 1);
}

bool WindowsProgram() { return ModuleName().ends_with(".exe"); }

std::string MaskAddress(std::string report) {
  static const std::regex address(" at [0-9A-F]{8}\\.\r\n");
  return std::regex_replace(report, address, " at XXXXXXXX.\r\n",
                            std::regex_constants::format_first_only);
}

std::string ExpectedReport(std::string_view kind, std::string_view message) {
  return "Exception " + std::string(kind) + " in module " + ModuleName() + " at XXXXXXXX.\r\n" +
         std::string(message) + "\r\n\r\n";
}

TerminalSession::TerminalSession(const Terminal& terminal) {
  signal(SIGPIPE, SIG_IGN);
  int slave = -1;
  Check(openpty(&master_, &slave, nullptr, nullptr, nullptr) == 0, "openpty");
  termios mode;
  tcgetattr(slave, &mode);
  cfmakeraw(&mode);
  mode.c_lflag |= ICANON | ISIG;  // lines as a console delivers them; Ctrl+C interrupts
  mode.c_lflag &= ~ECHO;
  tcsetattr(slave, TCSANOW, &mode);
  int errors[2];
  Check(pipe(errors) == 0, "pipe");
  pid_ = fork();
  Check(pid_ >= 0, "fork");
  if (pid_ == 0) {
    // Ctrl+C and Ctrl+\ with their default actions, as a terminal's program
    // gets them from an interactive shell: a test run started in the
    // background by a shell without job control inherits them ignored.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    setsid();
    if (terminal.controlling) ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(errors[1], 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    Exec(CommandLine({}, terminal.program));
  }
  close(slave);
  close(errors[1]);
  errorPipe_ = errors[0];
}

TerminalSession::~TerminalSession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (errorPipe_ >= 0) close(errorPipe_);
}

bool TerminalSession::WaitFor(std::string_view expected) {
  while (!screen_.ends_with(expected)) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, kPatienceMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;  // EIO: the program has ended and closed the terminal
    screen_.append(buffer, n);
  }
  return true;
}

void TerminalSession::Type(std::string_view bytes) {
  Check(write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()),
        "write to terminal");
}

void TerminalSession::HangUp() {
  close(master_);
  master_ = -1;
}

Outcome TerminalSession::Finish() {
  Outcome outcome;
  char buffer[4096];
  for (;;) {
    pollfd fd{errorPipe_, POLLIN, 0};
    if (poll(&fd, 1, kPatienceMs) <= 0) {
      kill(pid_, SIGKILL);  // still waiting for input: the test has failed already
      break;
    }
    const ssize_t n = read(errorPipe_, buffer, sizeof buffer);
    if (n <= 0) break;
    outcome.err.append(buffer, n);
  }
  int status = 0;
  Check(waitpid(pid_, &status, 0) == pid_, "waitpid");
  pid_ = -1;
  Decode(status, outcome);
  for (;;) {  // whatever reached the screen after the last wait
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) break;
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    screen_.append(buffer, n);
  }
  outcome.out = screen_;
  return outcome;
}

}  // namespace intersect::e2e
