// The place in the program's code that a fault names: the point in the
// caller of the function that asks, to which it returns. A function that
// names a place takes a CallSite, defaulted, and asks with
// INTERSECT_CALLER_PLACE(site): a macro, since it must be evaluated in that
// very function.
#pragma once

#include <cstdint>
#include <string_view>

namespace intersect::platform {

// The sources that name places in the WebAssembly module, numbered from 1
// in this order; a call site in a file not listed has the number 0000.
inline constexpr std::string_view kPlaceSources[] = {
    "src/app/dialogue.cc",
    "src/fault/fault_handler.cc",
    "src/arithmetic/extended_soft.cc",
};

#if defined(__wasm__)
// WebAssembly keeps no return addresses the module could read, and what an
// engine shows of its stack differs from engine to engine (JavaScriptCore
// shows no code offsets at all). So the module names a place fixed when it
// is built: the source line of the call, written as eight decimal digits in
// the report's hexadecimal field, the first four the number of the source
// file in kPlaceSources, the last four the line (PlaceNumber):
//   src/app/dialogue.cc, line 18  ->  00010018
//
// A CallSite is where the call that supplies the default argument is
// written. Only the file's name and the line are taken there; the number is
// made from them on the way to a fault.
struct CallSite {
  // Implicit: a call's default argument `= {}` makes it at the call site.
  // cppcheck-suppress noExplicitConstructor
  constexpr CallSite(const char* file = __builtin_FILE(), std::uint32_t line = __builtin_LINE())
      : file(file), line(line) {}
  const char* file;
  std::uint32_t line;
};

// src/app/dialogue.cc, line 26 -> 0x00010026; a line beyond 9999 is 9999.
std::uint32_t PlaceNumber(const CallSite& site);

#define INTERSECT_CALLER_PLACE(site) \
  reinterpret_cast<const void*>(     \
      static_cast<std::uintptr_t>(::intersect::platform::PlaceNumber(site)))
#else
// Natively the place is the return address itself; the call site carries
// nothing.
struct CallSite {};

#define INTERSECT_CALLER_PLACE(site) ((void)(site), __builtin_return_address(0))
#endif

}  // namespace intersect::platform
