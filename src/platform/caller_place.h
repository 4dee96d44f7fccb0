// The place in the program's code that a fault names: the point in the
// caller of the function that asks, to which it returns. A macro, since it
// must be evaluated in that very function; and asked for only on the way to
// a fault, since under WebAssembly it costs a call to the host.
#pragma once

#include <cstdint>

#if defined(__wasm__)
// WebAssembly keeps no return addresses in its memory. The host names the
// place instead: the code offset of the call in the module, as its engine
// shows it in a stack trace (web/caller_offset.js, for Node and the page).
extern "C" std::uint32_t intersect_caller_offset()
    __attribute__((import_module("intersect"), import_name("caller_offset")));
#define INTERSECT_CALLER_PLACE() \
  reinterpret_cast<const void*>(static_cast<std::uintptr_t>(intersect_caller_offset()))
#else
#define INTERSECT_CALLER_PLACE() __builtin_return_address(0)
#endif
