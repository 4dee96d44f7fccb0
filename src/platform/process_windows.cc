#include "platform/process.h"

#include <windows.h>

namespace intersect::platform {

namespace {

// Without a debugger, the last-chance filter asks this one before it starts
// a debugger of the system's choosing or shows a crash dialog: every fault
// is the program's own to report. (A write to a pipe whose reader has gone
// already fails here with an error number of its own.)
LONG WINAPI ProgramReportsFaults(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

}  // namespace

void PrepareProcess() { SetUnhandledExceptionFilter(ProgramReportsFaults); }

void ExitProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

namespace {

// The status code of a fault that the program raises itself: an error
// (severity bits 11) defined by an application (bit 29), "IOE" in the rest.
constexpr DWORD kRaisedFault = 0xE0494F45;

}  // namespace

void OfferRaisedFault(const void* address) {
  EXCEPTION_RECORD record = {};
  record.ExceptionCode = kRaisedFault;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = const_cast<void*>(address);
  CONTEXT context = {};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS exception = {&record, &context};
  if (UnhandledExceptionFilter(&exception) != EXCEPTION_CONTINUE_SEARCH) return;
  RaiseException(kRaisedFault, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

namespace {

// GetModuleFileNameA cuts a long path without a terminator on some systems.
bool ModulePath(HMODULE module, char* path) {
  const DWORD length = GetModuleFileNameA(module, path, kModulePathCapacity);
  path[length < kModulePathCapacity ? length : kModulePathCapacity - 1] = '\0';
  return length != 0;
}

// The image that holds `address`: the allocation it lies in, when that is
// committed memory mapped from a module file.
HMODULE ModuleHolding(const void* address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(address, &region, sizeof region) == 0) return nullptr;
  if (region.State != MEM_COMMIT || region.AllocationBase == nullptr) return nullptr;
  return static_cast<HMODULE>(region.AllocationBase);
}

}  // namespace

void LocateModule(const void* address, ModuleLocation& location) {
  const auto raw = reinterpret_cast<std::uintptr_t>(address);
  const HMODULE module = address == nullptr ? nullptr : ModuleHolding(address);
  if (module != nullptr && ModulePath(module, location.path)) {
    location.relativeAddress = raw - reinterpret_cast<std::uintptr_t>(module);
    return;
  }
  ModulePath(nullptr, location.path);
  location.relativeAddress = raw == 0 ? 0 : raw - 0x1000;
}

}  // namespace intersect::platform
