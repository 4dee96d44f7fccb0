// Debian builds clang's builtins for wasm32 with the stack protector, which
// wasi-libc does not provide: a test that divides unsigned __int128 values
// (the reference of the wide integers) pulls in a builtin that asks for it.
// The program never divides such values and links none of this.
#include <cstdint>
#include <cstdlib>

extern "C" {
std::uintptr_t __stack_chk_guard = 0x5afe6a7d;
[[noreturn]] void __stack_chk_fail() { std::abort(); }
}
