/*
 * Ignores broken-pipe signals, ends the process, and turns a code address into a module path and
 * an offset from the base dladdr reports, falling back on the program file.
 */
#include "platform/process.h"

#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace intersect::platform {

void PrepareProcess() { signal(SIGPIPE, SIG_IGN); }

// Skips atexit handlers and stdio flushing, so buffered output must be flushed before this call.
void ExitProcess(int exitCode) { _exit(exitCode); }

namespace {

// The program file itself, whatever path or link started it: dladdr would
// name it by argv[0].
void ProgramPath(char* path) {
  // readlink adds no terminator, hence the byte held back; a failure returns -1 and yields an
  // empty path.
  const ssize_t length = readlink("/proc/self/exe", path, kModulePathCapacity - 1);
  path[length > 0 ? length : 0] = '\0';
}

void CopyPath(const char* from, char* path) {
  std::strncpy(path, from, kModulePathCapacity - 1);
  path[kModulePathCapacity - 1] = '\0';
}

const void* ProgramBase() {
  Dl_info program;
  // A function of this code serves as the probe for the program's own image.
  if (dladdr(reinterpret_cast<const void*>(&ProgramPath), &program) == 0) return nullptr;
  return program.dli_fbase;
}

}  // namespace

void LocateModule(const void* address, ModuleLocation& location) {
  const auto raw = reinterpret_cast<std::uintptr_t>(address);
  Dl_info module;
  if (address == nullptr || dladdr(address, &module) == 0 || module.dli_fbase == nullptr) {
    ProgramPath(location.path);
    // 0x5000 gives 0x4000; zero stays zero instead of wrapping.
    location.relativeAddress = raw == 0 ? 0 : raw - 0x1000;
    return;
  }
  if (module.dli_fbase == ProgramBase() || module.dli_fname == nullptr) {
    ProgramPath(location.path);
  } else {
    CopyPath(module.dli_fname, location.path);
  }
  location.relativeAddress = raw - reinterpret_cast<std::uintptr_t>(module.dli_fbase);
}

}  // namespace intersect::platform
