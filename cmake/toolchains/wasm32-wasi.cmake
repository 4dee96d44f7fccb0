# Builds the WebAssembly module intersect.wasm with Debian's clang for the
# target wasm32-wasi: wasi-libc (package wasi-libc) as the C library, libc++
# for wasm32 (libc++-14-dev-wasm32, libc++abi-14-dev-wasm32) and clang's
# builtins for wasm32 (libclang-rt-14-dev-wasm32), linked by wasm-ld (lld-14);
# scripts/deps/wasm.txt lists them. The preset wasm uses this file:
#   cmake --preset wasm && cmake --build --preset wasm
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Debian puts wasi-libc's headers under /usr/include/wasm32-wasi and its
# libraries under /usr/lib/wasm32-wasi, where clang looks with /usr as root.
set(CMAKE_SYSROOT /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# A try-compile cannot run a module; a static library needs no link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Neither Debian's libc++abi for wasm32 nor the engines without the exception
# proposal can throw: the program, GoogleTest and the tests build without.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
# The test modules run under Node's WASI through the project's runner, which
# gives them what they import from the host beyond WASI.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../../tests/wasi/test_module.mjs)
