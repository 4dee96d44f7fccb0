// The process as a whole: its start, its end, and where its code lies.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intersect::platform {

// Settles what the process needs before the first statement runs: a write to
// a pipe whose reader has gone, or one beyond the size a file may grow to,
// must fail like any other write, not kill the process silently with its
// pending text; and every fault is the program's own to report, not the
// system's crash dialog's.
void PrepareProcess();

[[noreturn]] void ExitProcess(int exitCode);

// Offers a fault that the program raised itself (not a floating-point trap,
// which its delivery offers) to the system's last-chance filter before the
// program reports it. Returns when the program is to report the fault.
// While a debugger is attached the filter sends the fault on: it is then
// raised to the system and this does not return. Where the system has no
// such filter, returns at once.
void OfferRaisedFault(const void* address);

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
