// Runs the real program binary as a user would meet it: through a pipe, into
// a regular file, on a closed or full descriptor, or in a pseudo-terminal,
// and returns the exact bytes it wrote and how it ended.
//
// INTERSECT_BINARY names the program to run (default: the one just built);
// INTERSECT_LAUNCHER is a space-separated command put in front of it, such
// as a memory checker or an emulator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace intersect::e2e {

enum class Input {
  kPipe,             // the text through a pipe, closed after the last byte
  kFile,             // the text in a regular file
  kClosed,           // descriptor 0 not open
  kDirectory,        // a directory, which cannot be read
  kResetConnection,  // a stream socket whose peer went with data unread: ECONNRESET
  kListeningSocket,  // a socket that listens for connections and has none: ENOTCONN
};

enum class Output {
  kPipe,        // read by the harness until the program ends
  kFile,        // a regular file, read back afterwards
  kClosed,      // descriptor 1 not open
  kFull,        // /dev/full
  kReaderGone,  // a pipe whose reading end is already closed
  kSeqPacket,   // a socket that keeps each write as one message
};

struct Run {
  std::string input;
  Input in = Input::kPipe;
  Output out = Output::kPipe;
  long fileSizeLimit = -1;  // RLIMIT_FSIZE in bytes for the program, -1: none
  std::vector<std::string> arguments = {};
  std::string program = {};  // another path to start the program by, if not empty
  bool errorClosed = false;  // descriptor 2 not open
};

struct Outcome {
  std::string out;
  std::string err;
  int exitCode = -1;                // -1 when a signal ended the program
  int signal = 0;                   // the signal that ended it, or 0
  std::vector<std::size_t> writes;  // sizes of the device writes, kSeqPacket only
};

Outcome RunProgram(const Run& run);

// The program the tests run.
std::string ProgramPath();

// The name the error report gives the program: its file name.
std::string ModuleName();

// True when the program under test is the Windows build (run under wine),
// whose system error numbers are Windows's.
bool WindowsProgram();

// The report with its eight-digit address replaced by "XXXXXXXX", so that
// tests compare every other byte exactly.
std::string MaskAddress(std::string report);

// The report the program writes for a fault of `kind` with `message`.
std::string ExpectedReport(std::string_view kind, std::string_view message);

struct Terminal {
  std::string program = {};  // another path to start the program by, if not empty
  // False: the terminal is one the program was handed, not the one that
  // controls its session, and hanging it up sends no SIGHUP.
  bool controlling = true;
};

// A dialogue in a pseudo-terminal in raw mode but for line-wise reading:
// bytes arrive unchanged, echo is off, Ctrl+C interrupts.
class TerminalSession {
 public:
  explicit TerminalSession(const Terminal& terminal = {});
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads the screen until it ends with `expected`; false after a time limit
  // or when the program has ended first. Everything read is kept in Screen().
  bool WaitFor(std::string_view expected);
  void Type(std::string_view bytes);
  // Closes the terminal's far side, as a closed terminal window or a dropped
  // line does: a read waiting on it and every later write fail with EIO.
  void HangUp();
  // Waits for the program to end and collects standard error.
  Outcome Finish();
  const std::string& Screen() const { return screen_; }

 private:
  int master_ = -1;
  int errorPipe_ = -1;
  int pid_ = -1;
  std::string screen_;
};

}  // namespace intersect::e2e
