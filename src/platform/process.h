// The process as a whole: its start, its end, and where its code lies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intersect::platform {

// Settles what the process needs before the first statement runs: a write to
// a pipe whose reader has gone must fail like any other write, not kill the
// process silently with its pending text.
void PrepareProcess();

[[noreturn]] void ExitProcess(int exitCode);

inline constexpr std::size_t kModulePathCapacity = 261;

// The module (program file or shared library) whose image holds an address.
struct ModuleLocation {
  char path[kModulePathCapacity];  // NUL-terminated, cut to fit
  std::uintptr_t relativeAddress;
};

// Finds the module holding `address`. An address in no module is taken as
// one in the program file at the conventional offset of its first page.
void LocateModule(const void* address, ModuleLocation& location);

// The separator that ends the directory part of a module path.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

}  // namespace intersect::platform
