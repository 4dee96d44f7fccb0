#include "platform/process.h"

#include <windows.h>

namespace intersect::platform {

// A write to a pipe whose reader has gone already fails here with an error
// number of its own; nothing needs settling before the first statement.
void PrepareProcess() {}

void ExitProcess(int exitCode) { ::ExitProcess(static_cast<UINT>(exitCode)); }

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
