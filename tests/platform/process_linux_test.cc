// Where the report says a fault arose: the module that holds the address and
// the address relative to where that module is loaded. The oracle is the
// loader's own dladdr, which knows the program by the path that started it;
// the program file is read from /proc/self/exe.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/process.h"

namespace intersect::platform {
namespace {

std::string ProgramFile() {
  char path[kModulePathCapacity];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::uintptr_t LoadAddress(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0) return 0;
  return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

[[gnu::noinline]] void CodeOfTheProgram() {}

TEST(LocateModuleTest, TheProgramsCodeIsInTheProgramFile) {
  const auto address = reinterpret_cast<const void*>(&CodeOfTheProgram);
  ModuleLocation location{};
  LocateModule(address, location);
  EXPECT_EQ(std::string(location.path), ProgramFile());
  const std::uintptr_t base = LoadAddress(address);
  if (base == 0) GTEST_SKIP() << "no loader to ask in a static program";
  EXPECT_EQ(location.relativeAddress, reinterpret_cast<std::uintptr_t>(address) - base);
}

TEST(LocateModuleTest, ALibrarysCodeIsInTheLibraryByItsPath) {
  const void* address = dlsym(RTLD_DEFAULT, "write");
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr ||
      std::string(info.dli_fname).find(".so") == std::string::npos) {
    GTEST_SKIP() << "the C library is linked into this program";
  }
  ModuleLocation location{};
  LocateModule(address, location);
  EXPECT_EQ(std::string(location.path), info.dli_fname);
  EXPECT_EQ(location.relativeAddress, reinterpret_cast<std::uintptr_t>(address) -
                                          reinterpret_cast<std::uintptr_t>(info.dli_fbase));
}

// An address in no module is taken as one in the program file at the offset
// of its first page, 0x1000; the null address stays 0.
TEST(LocateModuleTest, AnAddressInNoModuleIsInTheProgramAtItsFirstPage) {
  void* page = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  const auto address = reinterpret_cast<std::uintptr_t>(page) + 16;
  ModuleLocation location{};
  LocateModule(reinterpret_cast<const void*>(address), location);
  munmap(page, 4096);
  EXPECT_EQ(std::string(location.path), ProgramFile());
  EXPECT_EQ(location.relativeAddress, address - 0x1000);

  LocateModule(nullptr, location);
  EXPECT_EQ(std::string(location.path), ProgramFile());
  EXPECT_EQ(location.relativeAddress, 0u);
}

}  // namespace
}  // namespace intersect::platform
