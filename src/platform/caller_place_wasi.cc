/*
 * Packs a call site's source number and line into one 32-bit place whose hexadecimal digits read
 * as decimal.
 */
#include "platform/caller_place.h"

#include <iterator>

namespace intersect::platform {
namespace {

// n in four binary-coded decimal digits, 1234 -> 0x1234; beyond 9999, 9999.
std::uint32_t FourDecimalDigits(std::uint32_t n) {
  if (n > 9999) n = 9999;
  return (n / 1000) << 12 | (n / 100 % 10) << 8 | (n / 10 % 10) << 4 | n % 10;
}

std::uint32_t SourceNumber(std::string_view file) {
  for (std::size_t i = 0; i < std::size(kPlaceSources); ++i) {
    // Matching the end accepts a path with a build directory in front.
    if (file.ends_with(kPlaceSources[i])) return static_cast<std::uint32_t>(i + 1);
  }
  return 0;
}

}  // namespace

std::uint32_t PlaceNumber(const CallSite& site) {
  // The cap at 9999 keeps the line within the low 16 bits.
  return FourDecimalDigits(SourceNumber(site.file)) << 16 | FourDecimalDigits(site.line);
}

}  // namespace intersect::platform
