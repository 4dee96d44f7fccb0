#include "platform/process.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <link.h>
#include <string_view>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace intersect::platform {

// Ignored, SIGPIPE and SIGXFSZ leave their writes failing with EPIPE and
// EFBIG, which the program reports.
void PrepareProcess() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void ExitProcess(int exitCode) { _exit(exitCode); }

// A debugger on Linux sees the program's signals itself; there is no filter
// to offer to.
void OfferRaisedFault(const void* /*address*/) {}

namespace {

// What the kernel adds to the path of a program file that was deleted or
// replaced while the program ran.
constexpr std::string_view kDeletedMark = " (deleted)";

bool SameFile(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// True when `path` names the very file the program runs from. The file is
// opened through /proc/self/exe, not looked at there: a program under an
// emulator or memory checker is the emulator to the kernel, and the file
// opened there is the program's own.
bool IsRunningProgram(const char* path) {
  struct stat named;
  if (stat(path, &named) != 0) return false;
  const int running = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  struct stat opened;
  const bool same = running >= 0 && fstat(running, &opened) == 0 && SameFile(named, opened);
  if (running >= 0) close(running);
  return same;
}

// A file named with the kernel's mark of its own keeps it.
void DropDeletedMark(char* path) {
  const std::string_view read(path);
  if (read.ends_with(kDeletedMark) && !IsRunningProgram(path)) {
    path[read.size() - kDeletedMark.size()] = '\0';
  }
}

void CopyPath(const char* from, char* path) {
  std::snprintf(path, kModulePathCapacity, "%s", from);
}

// The path the program was started by, as the system handed it over.
const char* StartingPath() {
  const auto* const path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  return path != nullptr ? path : "";
}

// The program file itself, whatever path or link started it: the loader
// lists the program without a name. Where /proc/self/exe cannot be read (no
// /proc; an emulator whose program file is gone), the path that started
// the program stands in.
void ProgramPath(char* path) {
  const ssize_t length = readlink("/proc/self/exe", path, kModulePathCapacity - 1);
  if (length <= 0) return CopyPath(StartingPath(), path);
  path[length] = '\0';
  DropDeletedMark(path);
}

bool Holds(const dl_phdr_info& module, std::uintptr_t address) {
  for (int i = 0; i < module.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = module.dlpi_phdr[i];
    const std::uintptr_t start = module.dlpi_addr + segment.p_vaddr;
    if (segment.p_type == PT_LOAD && address - start < segment.p_memsz) return true;
  }
  return false;
}

// Where the module's first loaded segment, the one with its ELF header, lies.
std::uintptr_t LoadAddress(const dl_phdr_info& module) {
  for (int i = 0; i < module.dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = module.dlpi_phdr[i];
    if (segment.p_type == PT_LOAD) return module.dlpi_addr + segment.p_vaddr;
  }
  return module.dlpi_addr;
}

struct ModuleSearch {
  std::uintptr_t address;
  std::uintptr_t loadAddress;
  const char* path;  // empty for the program itself
};

int SearchModule(dl_phdr_info* module, std::size_t /*infoSize*/, void* data) {
  auto& search = *static_cast<ModuleSearch*>(data);
  if (!Holds(*module, search.address)) return 0;
  search.loadAddress = LoadAddress(*module);
  search.path = module->dlpi_name;
  return 1;
}

}  // namespace

// The loaded modules are asked for their segments rather than dladdr for a
// symbol: a statically linked program has no dynamic symbols, and dladdr
// finds nothing in it.
void LocateModule(const void* address, ModuleLocation& location) {
  const auto raw = reinterpret_cast<std::uintptr_t>(address);
  ModuleSearch search{raw, 0, nullptr};
  if (raw == 0 || dl_iterate_phdr(SearchModule, &search) == 0) {
    ProgramPath(location.path);
    location.relativeAddress = raw == 0 ? 0 : raw - 0x1000;
    return;
  }
  if (search.path == nullptr || search.path[0] == '\0') {
    ProgramPath(location.path);
  } else {
    CopyPath(search.path, location.path);
  }
  location.relativeAddress = raw - search.loadAddress;
}

}  // namespace intersect::platform
