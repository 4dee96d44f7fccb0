#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "platform/caller_place.h"
#include "platform/process.h"

namespace intersect::platform {

// WASI has no signals: a write to a pipe whose reader has gone fails like
// any other, and there is no last-chance filter to offer a fault to.
void PrepareProcess() {}

void ExitProcess(int exitCode) { std::_Exit(exitCode); }

void OfferRaisedFault(const void* /*address*/) {}

namespace {

// n in four binary-coded decimal digits, 1234 -> 0x1234; beyond 9999, 9999.
std::uint32_t FourDecimalDigits(std::uint32_t n) {
  if (n > 9999) n = 9999;
  return (n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | n % 10;
}

std::uint32_t SourceNumber(std::string_view file) {
  for (std::size_t i = 0; i < std::size(kPlaceSources); ++i) {
    if (file.ends_with(kPlaceSources[i])) return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

}  // namespace

std::uint32_t PlaceNumber(const CallSite& site) {
  return FourDecimalDigits(SourceNumber(site.file)) << 16 | FourDecimalDigits(site.line);
}

// The module knows neither its file nor where the host loaded it: it is
// always intersect.wasm, and a place in it is the one fixed when it was
// built (platform/caller_place.h), the same under any host.
void LocateModule(const void* address, ModuleLocation& location) {
  std::snprintf(location.path, sizeof location.path, "%s", "intersect.wasm");
  location.relativeAddress = reinterpret_cast<std::uintptr_t>(address);
}

}  // namespace intersect::platform
