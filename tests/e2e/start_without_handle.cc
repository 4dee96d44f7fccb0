// Starts a Windows program without its standard input or its standard
// output, as a Windows parent can and wine cannot from Linux: wine gives a
// closed descriptor 0 or 1 a handle to the current directory instead.
//   start_without_handle input|output program.exe
// Ends with the program's exit code.
#include <windows.h>

#include <cstring>

namespace {

HANDLE Unless(bool missing, DWORD which) { return missing ? nullptr : GetStdHandle(which); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = Unless(std::strcmp(argv[1], "input") == 0, STD_INPUT_HANDLE);
  startup.hStdOutput = Unless(std::strcmp(argv[1], "output") == 0, STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process;
  if (!CreateProcessA(nullptr, argv[2], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return 3;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  return static_cast<int>(code);
}
