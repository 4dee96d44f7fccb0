// In the coverage builds (scripts/coverage) the program ends by _exit, on
// every path, and _exit skips the profile runtime's writer, which waits for
// the normal end of the process: the program's profile would never be
// written. Linked with --wrap=_exit, the program's calls of _exit come here
// and write the profile first. What the runtime has to say goes nowhere:
// standard error is the program's, and its report is whole by now (a run
// under a file size limit of 0 bytes cannot write a profile, and the runtime
// would say so after the report).
#include <fcntl.h>
#include <unistd.h>

extern "C" {

int __llvm_profile_write_file(void);
[[noreturn]] void __real__exit(int status);

[[noreturn]] void __wrap__exit(int status) {
  const int nowhere = open("/dev/null", O_WRONLY);
  if (nowhere >= 0) dup2(nowhere, STDERR_FILENO);
  __llvm_profile_write_file();
  __real__exit(status);
}
}
