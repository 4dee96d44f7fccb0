/*
 * Formats a fault into the caller's fixed buffer, shortening the module path to its last part and
 * adding a full stop where the message lacks one.
 */
#include "fault/error_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/process.h"

namespace intersect {
namespace {

constexpr std::size_t kModuleNameCapacity = 260;

const char* ModuleName(const char* path) {
  const char* separator = std::strrchr(path, platform::kPathSeparator);
  return separator == nullptr ? path : separator + 1;
}

const char* FullStop(const char* message) {
  const std::size_t length = std::strlen(message);
  return length == 0 || message[length - 1] == '.' ? "" : ".";
}

}  // namespace

void ComposeErrorReport(const char* kindName, const char* modulePath,
                        std::uintptr_t relativeAddress, const char* message, ErrorReport& report) {
  const int written = std::snprintf(
      report.text, sizeof report.text, "Exception %s in module %.*s at %08llX.\r\n%s%s\r\n",
      kindName, static_cast<int>(kModuleNameCapacity), ModuleName(modulePath),
      static_cast<unsigned long long>(relativeAddress), message, FullStop(message));
  // snprintf returns the length the uncut text would have, so a text of 1500 characters is
  // recorded as the 1024 stored; a negative return, its sign of failure, becomes length 0.
  report.length = written < 0 ? 0 : std::min<std::size_t>(written, kReportCapacity);
}

}  // namespace intersect
